/*
 * Builds each service on first use, timers and tweens on the shared clock.
 */
#include "platform/anim/Anim.hpp"

namespace rt {

Clock& Anim::clock() {
  static Clock clock(Clock::Mode::Virtual);
  return clock;
}

Timers& Anim::timers() {
  static Timers timers(clock());
  return timers;
}

Tweens& Anim::tweens() {
  static Tweens tweens(clock());
  return tweens;
}

Random& Anim::random() {
  static Random random;
  return random;
}

void Anim::frame() {
  // Goes first so timers and tweens see this frame's time.
  clock().sync();
  timers().update();
  tweens().update();
}

void Anim::reset() {
  // The random source is left as it is.
  tweens().killAll();
  timers().clear();
  clock().setMode(Clock::Mode::Virtual);
  clock().reset();
}

}  // namespace rt
