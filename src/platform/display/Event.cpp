/*
 * Gives an event's dispatchers as shared display objects and a pointer event's position in the
 * coordinates of the object it is at.
 */
#include "platform/display/Event.hpp"

#include "platform/display/DisplayObject.hpp"
#include "platform/display/MouseEvent.hpp"

namespace rt {

namespace {
std::shared_ptr<DisplayObject> asDisplay(EventDispatcher* d) {
  auto* o = dynamic_cast<DisplayObject*>(d);
  // Locking the weak link gives null, without throwing, while no shared_ptr owns the object.
  return o ? o->weak_from_this().lock() : nullptr;
}
}  // namespace

std::shared_ptr<DisplayObject> Event::targetObject() const { return asDisplay(target_); }
std::shared_ptr<DisplayObject> Event::currentTargetObject() const { return asDisplay(currentTarget_); }

double MouseEvent::localX() const {
  // Outside a listener call the target stands in; without a display object the stage coordinate is
  // returned.
  auto* o = dynamic_cast<DisplayObject*>(currentTarget() ? currentTarget() : target());
  return o ? o->globalToLocal({stageX_, stageY_}).x : stageX_;
}

double MouseEvent::localY() const {
  auto* o = dynamic_cast<DisplayObject*>(currentTarget() ? currentTarget() : target());
  return o ? o->globalToLocal({stageX_, stageY_}).y : stageY_;
}

}  // namespace rt
