/*
 * Sets up two particle effects and ties their emitters to one renderer. Bursts share one emitter
 * per effect type, moved and restarted at each hit, while each trail gets its own emitter that
 * follows its object. A removed trail stops producing but stays in the renderer until its last
 * spark is gone, whereas destroy() drops the emitters at once.
 */
#include "board/EffectsLayer.hpp"

#include <numbers>
#include <string>

#include "board/BitmapCache.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/particles/ParticlePool.hpp"

namespace {
rt::ImageFactory clipFactory(const std::string& className) {
  return [className]() -> std::shared_ptr<rt::DisplayObject> { return BitmapCache::makeClip(className); };
}
}  // namespace

TrailEmitter::TrailEmitter(double s) {
  setCounter(std::make_unique<rt::SteadyCounter>(6));
  addInitializer(std::make_unique<rt::ImageClass>(clipFactory("ball_trail")));
  addInitializer(std::make_unique<rt::Lifetime>(1, 2));
  addInitializer(std::make_unique<rt::Rotation>(0, 2 * std::numbers::pi));
  addAction(std::make_unique<rt::Age>(rt::Age::linear));
  addAction(std::make_unique<rt::Fade>(1, 0));
  addAction(std::make_unique<rt::Move>());
  addAction(std::make_unique<rt::ScaleImage>(s, 0.4 * s));
  addAction(std::make_unique<rt::Accelerate>(0, -20));
}

IceEmitter::IceEmitter(double s) {
  constexpr double pi = std::numbers::pi;
  setCounter(std::make_unique<rt::BlastCounter>(3));
  addInitializer(std::make_unique<rt::Lifetime>(1.5, 3));
  // Speeds run from 140 to 180 times the scale, so 70 to 90 at scale 0.5. The angles go from -200
  // to -20 degrees, half a turn centred on -110, which points upwards and slightly left because y
  // grows downwards.
  addInitializer(std::make_unique<rt::Velocity>(
      std::make_shared<rt::DiscSectorZone>(rt::Point(0, 0), 180 * s, 140 * s, -pi - pi / 9, -pi / 9)));
  std::vector<rt::ImageFactory> shards;
  for (int i = 1; i <= 5; ++i) shards.push_back(clipFactory("ball_ice" + std::to_string(i)));
  addInitializer(std::make_unique<rt::ImageClasses>(std::move(shards)));
  addInitializer(std::make_unique<rt::ScaleInit>(s));
  addAction(std::make_unique<rt::Age>(rt::Age::expoIn));
  addAction(std::make_unique<rt::Move>());
  addAction(std::make_unique<rt::Friction>(260));
  addAction(std::make_unique<rt::Accelerate>(0, 300));
  addAction(std::make_unique<rt::Fade>(1, 0));
}

EffectsLayer::EffectsLayer() : _renderer(std::make_shared<rt::DisplayObjectRenderer>()) {
  addChild(_renderer);
}

template <typename E>
std::shared_ptr<rt::Emitter> EffectsLayer::addParticles(double x, double y) {
  // The slot is filled on the first call for a type. A later scale() does not reach the stored
  // emitter until destroy() has emptied the map.
  auto& slot = emitters[std::type_index(typeid(E))];
  if (!slot) {
    slot = std::make_shared<E>(_scale);
    _renderer->addEmitter(slot);
  }
  slot->x = x;
  slot->y = y;
  slot->start();
  return slot;
}

void EffectsLayer::hit(double x, double y) { addParticles<IceEmitter>(x, y); }

void EffectsLayer::addTrail(const std::shared_ptr<rt::DisplayObject>& object) {
  if (!object) return;
  auto emitter = std::make_shared<TrailEmitter>(_scale);
  emitter->addActivity(std::make_unique<rt::FollowDisplayObject>(object, _renderer));
  emitter->start();
  trails[object.get()] = Trail{object, emitter};
  _renderer->addEmitter(emitter);
}

void EffectsLayer::removeTrail(const rt::DisplayObject* object) {
  auto it = trails.find(object);
  if (it == trails.end()) return;
  // Holds the emitter past the erase, which drops the map's reference.
  std::shared_ptr<TrailEmitter> emitter = it->second.emitter;
  trails.erase(it);
  // Only the counter stops: sparks already out live on for their 1 to 2 seconds, then emitterEmpty
  // fires.
  if (emitter->counter()) emitter->counter()->stop();
  emitter->emitterEmpty.add(this, &EffectsLayer::onEmitterEmpty);
}

void EffectsLayer::onEmitterEmpty(rt::Emitter* emitter) {
  emitter->emitterEmpty.remove(this, &EffectsLayer::onEmitterEmpty);
  _renderer->removeEmitter(emitter);
}

void EffectsLayer::destroy() {
  // A copy, since removeEmitter() changes the renderer's own list.
  const auto held = _renderer->emitters();
  for (const auto& e : held) {
    e->stop();
    rt::ParticlePool::clear();
    _renderer->removeEmitter(e);
  }
  trails.clear();
  emitters.clear();
}
