/*
 * Turns a temperature into a clip frame, jumping there on the first call and gliding for two
 * seconds on later ones.
 */
#include "play/Thermometer.hpp"

#include <cmath>

#include "platform/anim/Anim.hpp"

Thermometer::Thermometer(std::shared_ptr<rt::MovieClip> clip) : thermometer_mc(std::move(clip)) {}

// On 100 frames, 1 gives 0, 0 gives 50 and -1 gives 100.
int Thermometer::frameFor(double t, int frames) { return static_cast<int>(std::trunc((1 - t) / 2 * frames)); }

void Thermometer::setTemperature(double t) {
  if (!thermometer_mc) return;
  const int frame = frameFor(t, thermometer_mc->totalFrames());
  if (!initialized) {
    thermometer_mc->gotoAndStop(frame);
    initialized = true;
  } else {
    rt::Anim::tweens().to(thermometer_mc, 2, {{"frame", frame < 1 ? 1 : frame}});
  }
}
