#pragma once
// The game's one clock: milliseconds since start. The host owns it; in virtual mode the headless
// host moves it by hand, in real mode it follows the wall clock. Frame ticks latch the time so
// that everything read during one frame sees the same instant.
#include <chrono>
#include <cstdint>

namespace rt {

class Clock {
 public:
  enum class Mode { Virtual, Real };

  explicit Clock(Mode mode = Mode::Virtual);

  // Milliseconds since start, as latched by the last sync() or advance().
  double now() const { return now_; }
  // The same, as the whole milliseconds of a runtime timer.
  std::uint32_t millis() const { return static_cast<std::uint32_t>(now_); }

  Mode mode() const { return mode_; }
  // Switching keeps the time continuous: the new mode goes on from now().
  void setMode(Mode mode);

  // Virtual mode: moves time forward by ms (negative steps are ignored). Real mode: ignored.
  void advance(double ms);
  // Real mode: latches the wall clock. Virtual mode: nothing.
  void sync();
  // Back to zero, keeping the mode.
  void reset();

 private:
  using Steady = std::chrono::steady_clock;
  Mode mode_;
  double now_ = 0;
  Steady::time_point realBase_;
  double realOffset_ = 0;
};

}  // namespace rt
