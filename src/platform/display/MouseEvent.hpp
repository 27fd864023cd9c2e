#pragma once
// A pointer event: press, release, click, roll-over/out, over/out and move.
#include <memory>

#include "platform/display/Event.hpp"

namespace rt {

class MouseEvent : public Event {
 public:
  static constexpr const char* MOUSE_DOWN = "mouseDown";  // press; bubbles
  static constexpr const char* MOUSE_UP = "mouseUp";      // release; bubbles; the stage always gets one
  static constexpr const char* CLICK = "click";           // press and release on the same object; bubbles
  static constexpr const char* MOUSE_MOVE = "mouseMove";  // bubbles
  static constexpr const char* ROLL_OVER = "rollOver";    // to each object the pointer enters; no bubbling
  static constexpr const char* ROLL_OUT = "rollOut";      // to each object the pointer leaves; no bubbling
  static constexpr const char* MOUSE_OVER = "mouseOver";  // to the new target; bubbles
  static constexpr const char* MOUSE_OUT = "mouseOut";    // to the old target; bubbles

  MouseEvent(std::string type, bool bubbles, double stageX, double stageY)
      : Event(std::move(type), bubbles), stageX_(stageX), stageY_(stageY) {}

  // Pointer position on the stage.
  double stageX() const { return stageX_; }
  double stageY() const { return stageY_; }
  // Pointer position in the coordinates of the current target (or target outside dispatch).
  double localX() const;
  double localY() const;
  bool buttonDown() const { return buttonDown_; }
  void setButtonDown(bool down) { buttonDown_ = down; }
  // For roll and over/out events: the object on the other side of the move (may be null).
  std::shared_ptr<DisplayObject> relatedObject() const { return related_.lock(); }
  void setRelatedObject(const std::shared_ptr<DisplayObject>& o) { related_ = o; }

 private:
  double stageX_ = 0;
  double stageY_ = 0;
  bool buttonDown_ = false;
  std::weak_ptr<DisplayObject> related_;
};

}  // namespace rt
