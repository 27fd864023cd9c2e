#pragma once
// Draws the particles of its emitters, one display object each, as its own children. On the
// stage it advances its emitters once per frame by the clock time since the last frame; off the
// stage (tests) update() does the same by hand.
#include <memory>
#include <vector>

#include "platform/display/Sprite.hpp"
#include "platform/particles/Emitter.hpp"

namespace rt {

class Event;

class DisplayObjectRenderer : public Sprite {
 public:
  DisplayObjectRenderer();
  ~DisplayObjectRenderer() override;

  void addEmitter(const std::shared_ptr<Emitter>& emitter);
  void removeEmitter(const std::shared_ptr<Emitter>& emitter);
  void removeEmitter(Emitter* emitter);
  const std::vector<std::shared_ptr<Emitter>>& emitters() const { return emitters_; }

  // Advances every emitter by dt seconds and moves the pictures onto their particles.
  void update(double dt);

 private:
  void onEnterFrame(Event& event);
  void attach(Emitter& emitter);
  void detach(Emitter& emitter);
  void place(const Particle& particle);

  std::vector<std::shared_ptr<Emitter>> emitters_;
  double lastFrameMs_ = -1;
};

}  // namespace rt
