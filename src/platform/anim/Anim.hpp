#pragma once
// The running game's one clock, timer queue, tween engine and random source. The host owns the
// time: each frame it moves the clock (advance() in virtual time, or a real clock) and calls
// frame(), which fires the due timers and then advances the tweens. Tests may instead make
// their own Clock, Timers and Tweens.
#include "platform/anim/Clock.hpp"
#include "platform/anim/Random.hpp"
#include "platform/anim/Timers.hpp"
#include "platform/anim/Tweens.hpp"

namespace rt {

class Anim {
 public:
  static Clock& clock();
  static Timers& timers();
  static Tweens& tweens();
  static Random& random();

  // One frame tick: latches a real clock, fires due timers, advances tweens.
  static void frame();
  // Back to a virtual clock at 0 with no timers and no tweens (tests, the harness).
  static void reset();
};

}  // namespace rt
