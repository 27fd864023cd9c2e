#pragma once
// A box body made from an authored clip: the clip's origin is the box's centre, its bounds in
// its own coordinates (times its scale) the box's size, its rotation the box's angle.
#include "board/Body.hpp"

class Box : public Body {
 public:
  explicit Box(std::shared_ptr<rt::DisplayObject> clip, bool isStatic = true, double friction = 0.8,
               double restitution = 0.99, double density = 0.7);

  // A dynamic box moves its clip onto its body; a static box has let its clip go.
  void update(double dt) override;

  // Half-width and half-height of the box, metres.
  b2Vec2 halfSize() const { return _halfSize; }

 private:
  b2BodyDef _ownBodyDef;
  b2FixtureDef _ownFixDef;
  b2PolygonShape _shape;
  b2Vec2 _halfSize{0, 0};
};

// The glue point that holds balls up.
class Glue : public Box {
 public:
  explicit Glue(std::shared_ptr<rt::DisplayObject> clip, bool isStatic = true, double density = 0.7)
      : Box(std::move(clip), isStatic, 0.8, 0.2, density) {}
};

// The last section of a rope; a ball hangs from it.
class RopeEnd : public Box {
 public:
  explicit RopeEnd(std::shared_ptr<rt::DisplayObject> clip) : Box(std::move(clip), false, 0.8, 1, 0.2) {}
};
