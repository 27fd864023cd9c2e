/*
 * Keeps one child picture per particle in step with the emitters it holds. Attaching an emitter
 * hooks its birth and death signals, so pictures join and leave the child list as particles do.
 * Each update advances an emitter first and then copies its particles' state onto their pictures.
 * On the stage, the enter-frame event supplies the time step.
 */
#include "platform/particles/DisplayObjectRenderer.hpp"

#include <algorithm>
#include <numbers>

#include "platform/anim/Anim.hpp"
#include "platform/display/Event.hpp"

namespace rt {

DisplayObjectRenderer::DisplayObjectRenderer() {
  addEventListener(Event::ENTER_FRAME, this, &DisplayObjectRenderer::onEnterFrame);
}

DisplayObjectRenderer::~DisplayObjectRenderer() {
  for (auto& e : emitters_) {
    e->particleCreated.removeAll();
    e->particleDead.removeAll();
  }
}

void DisplayObjectRenderer::addEmitter(const std::shared_ptr<Emitter>& emitter) {
  if (!emitter || std::find(emitters_.begin(), emitters_.end(), emitter) != emitters_.end()) return;
  emitters_.push_back(emitter);
  attach(*emitter);
}

void DisplayObjectRenderer::removeEmitter(const std::shared_ptr<Emitter>& emitter) {
  removeEmitter(emitter.get());
}

void DisplayObjectRenderer::removeEmitter(Emitter* emitter) {
  auto it =
      std::find_if(emitters_.begin(), emitters_.end(), [&](const auto& e) { return e.get() == emitter; });
  if (it == emitters_.end()) return;
  // Holds the emitter alive past the erase, since the list may own the last reference and detach()
  // still needs it.
  std::shared_ptr<Emitter> keep = *it;
  emitters_.erase(it);
  detach(*keep);
}

void DisplayObjectRenderer::attach(Emitter& emitter) {
  emitter.particleCreated.add([this](Particle* p) {
    if (p->image) {
      addChild(p->image);
      place(*p);
    }
  });
  emitter.particleDead.add([this](Particle* p) {
    if (p->image) removeChild(p->image);
  });
  // Particles born before the emitter was attached raised their signal unheard, so their pictures
  // join here.
  for (auto& p : emitter.particles())
    if (p->image) addChild(p->image);
}

void DisplayObjectRenderer::detach(Emitter& emitter) {
  emitter.particleCreated.removeAll();
  emitter.particleDead.removeAll();
  for (auto& p : emitter.particles())
    if (p->image) removeChild(p->image);
}

void DisplayObjectRenderer::place(const Particle& p) {
  p.image->setX(p.x);
  p.image->setY(p.y);
  // Particles turn in radians and display objects in degrees: pi / 2 becomes 90.
  p.image->setRotation(p.rotation * 180.0 / std::numbers::pi);
  p.image->setScale(p.scale);
  p.image->setAlpha(p.alpha);
}

void DisplayObjectRenderer::update(double dt) {
  // An emitter may be removed by a listener of its own empty event: walk a copy.
  const std::vector<std::shared_ptr<Emitter>> list = emitters_;
  for (auto& e : list) {
    e->update(dt);
    for (auto& p : e->particles())
      if (p->image) place(*p);
  }
}

void DisplayObjectRenderer::onEnterFrame(Event&) {
  const double now = Anim::clock().now();
  // The first frame has no predecessor and gives 0, so nothing advances; later, 1000 ms to 1016 ms
  // gives 0.016 s.
  const double dt = lastFrameMs_ < 0 ? 0 : (now - lastFrameMs_) / 1000.0;
  lastFrameMs_ = now;
  if (dt > 0) update(dt);
}

}  // namespace rt
