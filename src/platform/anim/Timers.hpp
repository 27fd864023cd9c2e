#pragma once
// Single-shot timers on clock time. A timer fires once, on the main thread, at the first frame
// tick at or after its due time; it keeps running while a screen is paused, since it reads the
// clock and not the screen. A timer started with delay 0 fires at the next turn of the timers.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/anim/Clock.hpp"
#include "platform/anim/Owner.hpp"

namespace rt {

using TimerId = std::uint64_t;

class Timers {
 public:
  explicit Timers(Clock& clock) : clock_(clock) {}

  // Starts a timer that calls fn once after delayMs of clock time. With an owner, the call is
  // dropped when the owner has gone by then.
  TimerId start(double delayMs, std::function<void()> fn, CallbackOwner owner = {});
  // Cancels a pending timer; unknown or already fired ids are ignored.
  void cancel(TimerId id);
  bool isPending(TimerId id) const;
  std::size_t pendingCount() const { return entries_.size(); }
  // Fires every timer due at the clock's now, earliest first (ties in start order). Timers
  // started by a firing wait for the next update.
  void update();
  // Cancels everything.
  void clear() { entries_.clear(); }

  Clock& clock() const { return clock_; }

 private:
  struct Entry {
    TimerId id;
    double due;
    std::function<void()> fn;
    CallbackOwner owner;
  };
  Clock& clock_;
  std::vector<Entry> entries_;
  TimerId nextId_ = 0;
};

// A timer owned by an object: starting again replaces the pending call, and destroying the
// Timer cancels it, so a timer never calls into an owner that has gone.
class Timer {
 public:
  Timer();  // on the game's shared timers
  explicit Timer(Timers& timers) : timers_(&timers) {}
  ~Timer() { cancel(); }
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  void start(double delayMs, std::function<void()> fn);
  void cancel();
  bool running() const { return id_ != 0 && timers_->isPending(id_); }

 private:
  Timers* timers_;
  TimerId id_ = 0;
};

}  // namespace rt
