#pragma once
// What happens to every living particle at each update, in the order the emitter holds its actions.
#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/particles/Particle.hpp"

namespace rt {

class Emitter;

class Action {
 public:
  virtual ~Action() = default;
  virtual void update(Emitter& emitter, Particle& particle, double dt) = 0;
};

// Ageing: energy follows an easing of the share of the lifetime gone (1 at birth); the particle
// dies when its age reaches its lifetime.
class Age : public Action {
 public:
  // Maps the share of life gone (0..1) to energy (1..0).
  using Energy = std::function<double(double)>;
  static double linear(double t) { return 1 - t; }
  static double expoIn(double t) { return t <= 0 ? 1 : 1 - std::pow(2.0, 10 * (t - 1)); }

  explicit Age(Energy energy = linear) : energy_(std::move(energy)) {}
  void update(Emitter&, Particle& p, double dt) override {
    p.age += dt;
    if (p.lifetime > 0 && p.age >= p.lifetime) {
      p.energy = 0;
      p.isDead = true;
    } else if (p.lifetime > 0) {
      p.energy = energy_(p.age / p.lifetime);
    }
  }

 private:
  Energy energy_;
};

// Alpha moves with energy from `start` (energy 1) to `end` (energy 0).
class Fade : public Action {
 public:
  explicit Fade(double start = 1, double end = 0) : start_(start), end_(end) {}
  void update(Emitter&, Particle& p, double) override { p.alpha = end_ + (start_ - end_) * p.energy; }

 private:
  double start_, end_;
};

// Scale moves with energy from `start` (energy 1) to `end` (energy 0).
class ScaleImage : public Action {
 public:
  ScaleImage(double start, double end) : start_(start), end_(end) {}
  void update(Emitter&, Particle& p, double) override { p.scale = end_ + (start_ - end_) * p.energy; }

 private:
  double start_, end_;
};

// A constant acceleration, pixels per second squared.
class Accelerate : public Action {
 public:
  Accelerate(double ax, double ay) : ax_(ax), ay_(ay) {}
  void update(Emitter&, Particle& p, double dt) override {
    p.velX += ax_ * dt;
    p.velY += ay_ * dt;
  }

 private:
  double ax_, ay_;
};

// The speed falls by friction / mass every second, against the motion, and stops at 0.
class Friction : public Action {
 public:
  explicit Friction(double friction) : friction_(friction) {}
  void update(Emitter&, Particle& p, double dt) override {
    const double speed = std::hypot(p.velX, p.velY);
    if (speed == 0) return;
    const double drop = friction_ * dt / p.mass;
    const double left = std::max(0.0, speed - drop);
    p.velX *= left / speed;
    p.velY *= left / speed;
  }

 private:
  double friction_;
};

// position += velocity * time.
class Move : public Action {
 public:
  void update(Emitter&, Particle& p, double dt) override {
    p.x += p.velX * dt;
    p.y += p.velY * dt;
  }
};

}  // namespace rt
