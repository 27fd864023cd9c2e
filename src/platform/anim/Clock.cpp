/*
 * Keeps a latched time that never runs backwards except through reset.
 */
#include "platform/anim/Clock.hpp"

namespace rt {

Clock::Clock(Mode mode) : mode_(mode), realBase_(Steady::now()) {}

void Clock::setMode(Mode mode) {
  if (mode == mode_) return;
  mode_ = mode;
  if (mode_ == Mode::Real) {
    realBase_ = Steady::now();
    // Switching at 500 and syncing 20 ms later gives 520.
    realOffset_ = now_;
  }
}

void Clock::advance(double ms) {
  // Written as a negation so that NaN is refused too.
  if (mode_ != Mode::Virtual || !(ms > 0)) return;
  now_ += ms;
}

void Clock::sync() {
  if (mode_ != Mode::Real) return;
  const double elapsed = std::chrono::duration<double, std::milli>(Steady::now() - realBase_).count();
  const double t = realOffset_ + elapsed;
  if (t > now_) now_ = t;
}

void Clock::reset() {
  now_ = 0;
  realBase_ = Steady::now();
  realOffset_ = 0;
}

}  // namespace rt
