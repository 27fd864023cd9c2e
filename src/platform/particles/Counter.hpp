#pragma once
// How many particles an emitter makes: at its start and at each update.
#include <cmath>

namespace rt {

class Counter {
 public:
  virtual ~Counter() = default;
  // Particles to make when the emitter starts.
  virtual int startEmitter() = 0;
  // Particles to make in an update of dt seconds.
  virtual int updateEmitter(double dt) = 0;
  // A stopped counter makes nothing until it is resumed.
  void stop() { running_ = false; }
  void resume() { running_ = true; }
  bool running() const { return running_; }

 protected:
  bool running_ = true;
};

// A steady rate of particles per second while running.
class SteadyCounter : public Counter {
 public:
  explicit SteadyCounter(double rate) : rate_(rate) {}
  int startEmitter() override {
    owed_ = 0;
    return 0;
  }
  int updateEmitter(double dt) override {
    if (!running_ || rate_ <= 0) return 0;
    owed_ += rate_ * dt;
    const double whole = std::floor(owed_);
    owed_ -= whole;
    return static_cast<int>(whole);
  }

 private:
  double rate_;
  double owed_ = 0;
};

// A burst of a fixed number of particles each time the emitter starts, and nothing after.
class BlastCounter : public Counter {
 public:
  explicit BlastCounter(int count) : count_(count) {}
  int startEmitter() override { return running_ ? count_ : 0; }
  int updateEmitter(double) override { return 0; }

 private:
  int count_;
};

}  // namespace rt
