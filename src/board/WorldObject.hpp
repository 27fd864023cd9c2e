#pragma once
// Every object of the ball board: the picture shown for it, the physics world it lives in and a
// list of child objects that it updates every frame and destroys once they are marked.
#include <box2d/box2d.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/signal/Signal.hpp"

namespace rt {
class DisplayObject;
}

class WorldObject : public std::enable_shared_from_this<WorldObject> {
 public:
  static constexpr std::uint32_t pixels_pm = 30;

  explicit WorldObject(std::shared_ptr<rt::DisplayObject> sprite);
  virtual ~WorldObject();
  WorldObject(const WorldObject&) = delete;
  WorldObject& operator=(const WorldObject&) = delete;

  // Keeps the world, then announces the object as made.
  virtual void make(b2World* world);
  // Appends the child and makes it in this object's world.
  void addChild(std::shared_ptr<WorldObject> child);
  // Marks the child; it is destroyed by the next update.
  void removeChild(WorldObject* child);
  // The child pass: destroys marked children in place, updates the others.
  virtual void update(double dt);
  virtual void destroy();

  const std::shared_ptr<rt::DisplayObject>& sprite() const { return _sprite; }
  virtual double x() const;
  virtual double y() const;

  bool isMarkedForRemoval() const { return _remove; }
  bool isDestroyed() const { return _destroyed; }
  bool isBall() const { return _isBall; }
  b2World* world() const { return _world; }
  const std::vector<std::shared_ptr<WorldObject>>& children() const { return _bodies; }

 protected:
  // Read by every child pass: kept at the front of the object, beside its vtable pointer.
  bool _remove = false;
  // Set by a ball: lets the board tell balls from its other objects without a type lookup.
  bool _isBall = false;
  b2World* _world = nullptr;
  std::shared_ptr<rt::DisplayObject> _sprite;
  std::vector<std::shared_ptr<WorldObject>> _bodies;

 public:
  rt::Signal<WorldObject*> added;
  rt::Signal<WorldObject*> destroyed;

 protected:
  static constexpr std::uint16_t COLL_WALL = 1;
  static constexpr std::uint16_t COLL_BOX = 2;
  static constexpr std::uint16_t COLL_BALL = 4;
  static constexpr std::uint16_t COLL_FALL = 8;
  static constexpr std::uint16_t COLL_SHOT = 16;

  void remove() { _remove = true; }
  void childPass(double dt);

 private:
  bool _destroyed = false;
};
