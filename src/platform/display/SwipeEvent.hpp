#pragma once
// A swipe gesture made from a drag, sent in gesture mode to the object the drag started on
// (bubbling). Offsets are -1, 0 or 1: offsetY +1 is a downward swipe, offsetX +1 a swipe to the
// right. One of the two is always 0.
#include "platform/display/Event.hpp"

namespace rt {

class SwipeEvent : public Event {
 public:
  static constexpr const char* SWIPE = "gestureSwipe";

  SwipeEvent(int offsetX, int offsetY, double stageX, double stageY)
      : Event(SWIPE, true), offsetX_(offsetX), offsetY_(offsetY), stageX_(stageX), stageY_(stageY) {}

  int offsetX() const { return offsetX_; }
  int offsetY() const { return offsetY_; }
  // Where the drag started, on the stage.
  double stageX() const { return stageX_; }
  double stageY() const { return stageY_; }

 private:
  int offsetX_ = 0;
  int offsetY_ = 0;
  double stageX_ = 0;
  double stageY_ = 0;
};

}  // namespace rt
