#pragma once
// A chain of section boxes fixed at its top, holding one ball (and the cluster glued to it) by its
// last section. When the held ball comes loose the sections play their release and the rope goes.
#include "board/WorldObject.hpp"

class Ball;

class Rope : public WorldObject {
 public:
  explicit Rope(std::shared_ptr<rt::DisplayObject> clip);

  void make(b2World* world) override;

  Ball* heldBall() const { return _held; }

 private:
  Ball* findNearestBall(const class Body& end) const;
  void ballUnglued(Ball* ball);

  Ball* _held = nullptr;
};
