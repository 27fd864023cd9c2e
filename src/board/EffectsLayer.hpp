#pragma once
// The layer of the play screen on which the board's particle effects are drawn: a trail of
// fading sparks behind every flying shot, and bursts of ice shards where a frozen ball comes loose.
#include <map>
#include <memory>
#include <typeindex>

#include "platform/display/Sprite.hpp"
#include "platform/particles/DisplayObjectRenderer.hpp"
#include "platform/particles/Emitter.hpp"

// The trail of a shot ball: 6 sparks a second that rise slowly, fade and shrink.
class TrailEmitter : public rt::Emitter {
 public:
  explicit TrailEmitter(double scale);
};

// A burst of 3 ice shards thrown upwards each time it starts.
class IceEmitter : public rt::Emitter {
 public:
  explicit IceEmitter(double scale);
};

class EffectsLayer : public rt::Sprite {
 public:
  EffectsLayer();

  // The ball scale of the level, taken by every emitter made after it is set. (Not the layer's
  // own display scale, which stays setScale.)
  void scale(double s) { _scale = s; }
  void hit(double x, double y);
  void addTrail(const std::shared_ptr<rt::DisplayObject>& object);
  void removeTrail(const rt::DisplayObject* object);
  void destroy();

  const std::shared_ptr<rt::DisplayObjectRenderer>& renderer() const { return _renderer; }
  bool hasTrail(const rt::DisplayObject* object) const { return trails.count(object) > 0; }

 private:
  template <typename E>
  std::shared_ptr<rt::Emitter> addParticles(double x, double y);
  void onEmitterEmpty(rt::Emitter* emitter);

  struct Trail {
    std::weak_ptr<rt::DisplayObject> object;
    std::shared_ptr<TrailEmitter> emitter;
  };

  std::shared_ptr<rt::DisplayObjectRenderer> _renderer;
  std::map<std::type_index, std::shared_ptr<rt::Emitter>> emitters;
  std::map<const rt::DisplayObject*, Trail> trails;
  double _scale = 1;
};
