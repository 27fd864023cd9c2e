#pragma once
// One particle of a 2D particle system: where it is, how it moves, how it looks, how old it is.
#include <memory>

namespace rt {

class DisplayObject;

struct Particle {
  double x = 0, y = 0;
  double velX = 0, velY = 0;
  double rotation = 0;  // radians
  double scale = 1;
  double alpha = 1;
  double mass = 1;
  double age = 0;
  double lifetime = 0;  // seconds; 0 lives for ever
  double energy = 1;
  bool isDead = false;
  std::shared_ptr<DisplayObject> image;

  void reset() { *this = Particle(); }
};

}  // namespace rt
