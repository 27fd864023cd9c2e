/*
 * Runs the life of particles from birth to the return to the pool. An update goes through
 * activities, births, actions and deaths in that order, so newborns start from the emitter's fresh
 * position and already receive the full time step. The signals let a renderer follow along without
 * the emitter knowing it.
 */
#include "platform/particles/Emitter.hpp"

#include "platform/anim/Anim.hpp"
#include "platform/display/DisplayObject.hpp"
#include "platform/particles/ParticlePool.hpp"

namespace rt {

Emitter::Emitter() = default;

Emitter::~Emitter() {
  for (auto& p : particles_) ParticlePool::give(std::move(p));
}

Random& Emitter::random() const { return Anim::random(); }

void Emitter::start() {
  running_ = true;
  if (counter_) birth(counter_->startEmitter());
}

void Emitter::stop() {
  running_ = false;
  for (auto& p : particles_) {
    // Listeners run before give(), which resets the particle and would take away the picture they
    // have to remove.
    particleDead.dispatch(p.get());
    ParticlePool::give(std::move(p));
  }
  particles_.clear();
}

void Emitter::birth(int count) {
  for (int i = 0; i < count; ++i) {
    std::unique_ptr<Particle> p = ParticlePool::take();
    p->x = x;
    p->y = y;
    p->rotation = rotation;
    // Runs after the emitter's position and rotation are copied in, so an initialiser can add to
    // them, as Rotation does.
    for (auto& init : initializers_) init->initialize(*this, *p);
    Particle* raw = p.get();
    particles_.push_back(std::move(p));
    particleCreated.dispatch(raw);
  }
}

void Emitter::update(double dt) {
  for (auto& a : activities_) a->update(*this, dt);
  if (running_ && counter_) birth(counter_->updateEmitter(dt));
  for (auto& p : particles_)
    for (auto& action : actions_) action->update(*this, *p, dt);
  // The index moves on only when nothing was erased, because an erase shifts the next particle
  // into the current slot.
  for (std::size_t i = 0; i < particles_.size();) {
    if (particles_[i]->isDead) {
      std::unique_ptr<Particle> dead = std::move(particles_[i]);
      particles_.erase(particles_.begin() + static_cast<std::ptrdiff_t>(i));
      particleDead.dispatch(dead.get());
      ParticlePool::give(std::move(dead));
    } else {
      ++i;
    }
  }
  if (particles_.empty()) emitterEmpty.dispatch(this);
}

void ImageClasses::initialize(Emitter& emitter, Particle& p) {
  if (factories_.empty()) return;
  auto i = static_cast<std::size_t>(emitter.random().nextDouble() * static_cast<double>(factories_.size()));
  // Three factories and a draw of 0.5 give 1.5, so index 1; the clamp covers a product that
  // reaches the size.
  if (i >= factories_.size()) i = factories_.size() - 1;
  p.image = factories_[i]();
}

void Lifetime::initialize(Emitter& emitter, Particle& p) {
  p.lifetime = min_ + (max_ - min_) * emitter.random().nextDouble();
}

void Rotation::initialize(Emitter& emitter, Particle& p) {
  p.rotation += min_ + (max_ - min_) * emitter.random().nextDouble();
}

void Velocity::initialize(Emitter& emitter, Particle& p) {
  const Point v = zone_->getLocation(emitter.random());
  p.velX = v.x;
  p.velY = v.y;
}

void FollowDisplayObject::update(Emitter& emitter, double) {
  auto object = object_.lock();
  if (!object) return;
  auto space = space_.lock();
  Point origin = object->localToGlobal(Point(0, 0));
  // A second point one unit along the object's own x axis shows its heading after all parent
  // transforms: origin (10, 5) and ahead (10, 6) give pi / 2.
  Point ahead = object->localToGlobal(Point(1, 0));
  if (space) {
    origin = space->globalToLocal(origin);
    ahead = space->globalToLocal(ahead);
  }
  emitter.x = origin.x;
  emitter.y = origin.y;
  emitter.rotation = std::atan2(ahead.y - origin.y, ahead.x - origin.x);
}

}  // namespace rt
