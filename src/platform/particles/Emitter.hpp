#pragma once
// A 2D particle emitter: a counter says how many particles are born, initialisers set them up,
// actions move and age them, activities move the emitter. Dead particles go back to the pool.
// Every update that leaves the emitter with no particle raises `emitterEmpty`.
#include <memory>
#include <vector>

#include "platform/anim/Random.hpp"
#include "platform/particles/Action.hpp"
#include "platform/particles/Activity.hpp"
#include "platform/particles/Counter.hpp"
#include "platform/particles/Initializer.hpp"
#include "platform/particles/Particle.hpp"
#include "platform/signal/Signal.hpp"

namespace rt {

class Emitter {
 public:
  Emitter();
  virtual ~Emitter();
  Emitter(const Emitter&) = delete;
  Emitter& operator=(const Emitter&) = delete;

  void setCounter(std::unique_ptr<Counter> counter) { counter_ = std::move(counter); }
  Counter* counter() const { return counter_.get(); }
  void addInitializer(std::unique_ptr<Initializer> init) { initializers_.push_back(std::move(init)); }
  void addAction(std::unique_ptr<Action> action) { actions_.push_back(std::move(action)); }
  void addActivity(std::unique_ptr<Activity> activity) { activities_.push_back(std::move(activity)); }

  // Starts emitting: the counter's start count is born at once.
  void start();
  // Stops emitting and removes every particle at once (back to the pool).
  void stop();
  bool running() const { return running_; }
  // Advances activities, births, actions and deaths by dt seconds.
  void update(double dt);

  double x = 0, y = 0;
  double rotation = 0;  // radians

  const std::vector<std::unique_ptr<Particle>>& particles() const { return particles_; }
  Random& random() const;

  Signal<Emitter*> emitterEmpty;
  // For renderers: a particle was born, or is about to be dropped.
  Signal<Particle*> particleCreated;
  Signal<Particle*> particleDead;

 private:
  void birth(int count);

  std::unique_ptr<Counter> counter_;
  std::vector<std::unique_ptr<Initializer>> initializers_;
  std::vector<std::unique_ptr<Action>> actions_;
  std::vector<std::unique_ptr<Activity>> activities_;
  std::vector<std::unique_ptr<Particle>> particles_;
  bool running_ = false;
};

}  // namespace rt
