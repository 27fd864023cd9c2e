#pragma once
// A circle body made from a ball picture whose origin is the ball's centre. Every circle shares
// one body definition and one fixture definition: a circle is made before the next is built.
#include "board/Body.hpp"

class Circle : public Body {
 public:
  Circle(std::shared_ptr<rt::DisplayObject> view, double radiusPixels);

  // Metres.
  double radius() const { return _radius; }

  static b2BodyDef BODY_DEF;
  static b2FixtureDef FIXTURE_DEF;

 protected:
  double _radius;

 private:
  static b2CircleShape SHAPE;
};
