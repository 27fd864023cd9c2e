#pragma once
// What a particle gets at its birth, in the order the emitter holds its initialisers.
#include <functional>
#include <memory>
#include <vector>

#include "platform/anim/Random.hpp"
#include "platform/particles/Particle.hpp"
#include "platform/particles/Zone.hpp"

namespace rt {

class Emitter;

class Initializer {
 public:
  virtual ~Initializer() = default;
  virtual void initialize(Emitter& emitter, Particle& particle) = 0;
};

using ImageFactory = std::function<std::shared_ptr<DisplayObject>()>;

// A new picture from one factory.
class ImageClass : public Initializer {
 public:
  explicit ImageClass(ImageFactory factory) : factory_(std::move(factory)) {}
  void initialize(Emitter&, Particle& p) override { p.image = factory_ ? factory_() : nullptr; }

 private:
  ImageFactory factory_;
};

// A new picture from one of several factories, chosen with equal weight.
class ImageClasses : public Initializer {
 public:
  explicit ImageClasses(std::vector<ImageFactory> factories) : factories_(std::move(factories)) {}
  void initialize(Emitter& emitter, Particle& p) override;

 private:
  std::vector<ImageFactory> factories_;
};

// A lifetime drawn evenly between two values, seconds.
class Lifetime : public Initializer {
 public:
  Lifetime(double min, double max) : min_(min), max_(max) {}
  void initialize(Emitter& emitter, Particle& p) override;

 private:
  double min_, max_;
};

// An angle drawn evenly between two values (radians), added to the rotation the particle has.
class Rotation : public Initializer {
 public:
  Rotation(double min, double max) : min_(min), max_(max) {}
  void initialize(Emitter& emitter, Particle& p) override;

 private:
  double min_, max_;
};

// A velocity drawn from a zone (pixels per second).
class Velocity : public Initializer {
 public:
  explicit Velocity(std::shared_ptr<Zone> zone) : zone_(std::move(zone)) {}
  void initialize(Emitter& emitter, Particle& p) override;

 private:
  std::shared_ptr<Zone> zone_;
};

// A fixed scale.
class ScaleInit : public Initializer {
 public:
  explicit ScaleInit(double scale) : scale_(scale) {}
  void initialize(Emitter&, Particle& p) override { p.scale = scale_; }

 private:
  double scale_;
};

}  // namespace rt
