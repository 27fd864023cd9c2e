#pragma once
// A chain of section boxes fixed at its top, holding one ball (and the cluster glued to it) by its
// last section. When the held ball comes loose the sections play their release and the rope goes.
#include <memory>

#include "board/WorldObject.hpp"

class Ball;

class Rope : public WorldObject {
 public:
  explicit Rope(std::shared_ptr<rt::DisplayObject> clip);

  void make(b2World* world) override;

  // The ball the rope holds, while it holds one.
  std::shared_ptr<Ball> heldBall() const { return _held.lock(); }

 private:
  Ball* findNearestBall(const class Body& end) const;
  void ballUnglued(Ball* ball);

  std::weak_ptr<Ball> _held;
};
