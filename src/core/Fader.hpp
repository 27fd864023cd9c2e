#pragma once

#include <cstdint>

#include "platform/display/Sprite.hpp"
#include "platform/signal/Signal.hpp"

// A flat layer of one colour over a screen; fading in darkens the screen and catches presses,
// fading out clears it and lets presses through.
class Fader : public rt::Sprite {
 public:
  Fader(uint32_t width, uint32_t height, uint32_t color = 0, double fillAlpha = 1);

  void fadeIn(double duration = 1);
  void fadeOut(double duration = 1);

  // A fade ended (an interrupted one never reports).
  rt::Signal<> done;

 private:
  void fade(double duration, bool in);
};
