#include "board/WorldObject.hpp"

#include "platform/display/DisplayObject.hpp"
#include "platform/display/DisplayObjectContainer.hpp"

WorldObject::WorldObject(std::shared_ptr<rt::DisplayObject> sprite) : _sprite(std::move(sprite)) {}

WorldObject::~WorldObject() = default;

void WorldObject::make(b2World* world) {
  _world = world;
  added.dispatch(this);
}

void WorldObject::addChild(std::shared_ptr<WorldObject> child) {
  WorldObject* raw = child.get();
  _bodies.push_back(std::move(child));
  raw->make(_world);
}

void WorldObject::removeChild(WorldObject* child) {
  if (child) child->_remove = true;
}

void WorldObject::update(double dt) { childPass(dt); }

void WorldObject::childPass(double dt) {
  for (std::size_t i = 0; i < _bodies.size();) {
    if (_bodies[i]->_remove) {
      // Keep the child alive through its own destroy, then drop it; the next child moves up.
      std::shared_ptr<WorldObject> child = _bodies[i];
      child->destroy();
      // The child's destroy may not have changed the list, but look the child up again anyway.
      if (i < _bodies.size() && _bodies[i] == child)
        _bodies.erase(_bodies.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      _bodies[i]->update(dt);
      ++i;
    }
  }
}

double WorldObject::x() const { return _sprite ? _sprite->x() : 0.0; }
double WorldObject::y() const { return _sprite ? _sprite->y() : 0.0; }

void WorldObject::destroy() {
  if (_destroyed) return;
  _destroyed = true;
  if (_sprite && _sprite->stage()) {
    if (auto parent = _sprite->parent()) parent->removeChild(_sprite);
  }
  // Destroy every child in list order, keeping the list alive while we walk it.
  std::vector<std::shared_ptr<WorldObject>> children = std::move(_bodies);
  _bodies.clear();
  for (auto& child : children) child->destroy();
  _world = nullptr;
  destroyed.dispatch(this);
  destroyed.removeAll();
}
