#pragma once
// Something an emitter does for itself at each update, before its particles move.
#include <memory>

namespace rt {

class Emitter;
class DisplayObject;

class Activity {
 public:
  virtual ~Activity() = default;
  virtual void update(Emitter& emitter, double dt) = 0;
};

// Keeps the emitter on a display object: its position the object's origin and its rotation the
// object's, both in the coordinates of a reference object (the renderer).
class FollowDisplayObject : public Activity {
 public:
  FollowDisplayObject(std::weak_ptr<DisplayObject> object, std::weak_ptr<DisplayObject> space)
      : object_(std::move(object)), space_(std::move(space)) {}
  void update(Emitter& emitter, double dt) override;

 private:
  std::weak_ptr<DisplayObject> object_;
  std::weak_ptr<DisplayObject> space_;
};

}  // namespace rt
