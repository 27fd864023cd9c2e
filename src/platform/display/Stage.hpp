#pragma once
// The top of the display list: the design-size stage scaled to the screen, the frame clock of
// timelines and enter-frame events, and the door for pointer input. A host feeds it pointer
// positions in stage coordinates (screenToStage converts window pixels), calls advanceFrame once
// per frame at frameRate, and activate/deactivate on focus changes.
#include <memory>
#include <vector>

#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/display/MouseEvent.hpp"

namespace rt {

class MovieClip;

enum class StageScaleMode { ExactFit, ShowAll, NoScale };

class Stage : public DisplayObjectContainer {
 public:
  static constexpr double DESIGN_WIDTH = 584;
  static constexpr double DESIGN_HEIGHT = 853;

  static std::shared_ptr<Stage> create(double designWidth = DESIGN_WIDTH,
                                       double designHeight = DESIGN_HEIGHT);
  Stage(double designWidth, double designHeight);

  // --- size and scaling ---
  double designWidth() const { return designWidth_; }
  double designHeight() const { return designHeight_; }
  // The stage's own size: the design size when scaled to the screen, the screen size with no scaling.
  double stageWidth() const;
  double stageHeight() const;
  // The screen (window or device display) in pixels.
  void setScreenSize(int width, int height);
  int fullScreenWidth() const { return screenWidth_; }
  int fullScreenHeight() const { return screenHeight_; }
  StageScaleMode scaleMode() const { return scaleMode_; }
  void setScaleMode(StageScaleMode mode);
  // Stage coordinates to screen pixels (for the renderer) and back (for the host's pointer).
  Matrix screenMatrix() const;
  Point screenToStage(const Point& screen) const;

  double frameRate() const { return frameRate_; }
  void setFrameRate(double fps) { frameRate_ = fps > 0 ? fps : frameRate_; }
  // Keyboard focus traversal and its highlight.
  bool tabFocus() const { return tabFocus_; }
  void setTabFocus(bool v) { tabFocus_ = v; }

  // --- frames and lifecycle ---
  // One frame: every playing clip on the stage steps, then every object on the stage with an
  // "enterFrame" listener gets one; then roll-over/out follow what now lies under the pointer.
  void advanceFrame();
  std::uint64_t frameCount() const { return frameCount_; }
  void activate();
  void deactivate();

  // --- pointer input, stage coordinates ---
  void pointerMove(double x, double y);
  void pointerDown(double x, double y);
  void pointerUp(double x, double y);
  // The pointer left the window: roll-outs for everything under it.
  void pointerLeave();
  Point pointerPosition() const { return pointer_; }
  bool pointerIsDown() const { return pointerDown_; }
  // The object that would take a press at the point (the stage when nothing else).
  std::shared_ptr<DisplayObject> hitTarget(double x, double y);
  // Whether the host should show a hand cursor.
  bool handCursor() const;

  // Gesture mode: drags also make swipe events (presses and clicks still arrive).
  bool gestureMode() const { return gestureMode_; }
  void setGestureMode(bool on) { gestureMode_ = on; }
  // Shortest drag, in stage pixels, that counts as a swipe.
  double swipeMinDistance() const { return swipeMinDistance_; }
  void setSwipeMinDistance(double d) { swipeMinDistance_ = d; }

 private:
  void sendMouse(const std::shared_ptr<DisplayObject>& target, const char* type, bool bubbles,
                 const std::shared_ptr<DisplayObject>& related = nullptr);
  void updateRollOver(const std::shared_ptr<DisplayObject>& target);
  void broadcast(const char* type);
  std::vector<std::weak_ptr<DisplayObject>> ancestry(const std::shared_ptr<DisplayObject>& object);

  double designWidth_;
  double designHeight_;
  int screenWidth_;
  int screenHeight_;
  StageScaleMode scaleMode_ = StageScaleMode::ExactFit;
  double frameRate_ = 30;
  bool tabFocus_ = true;
  std::uint64_t frameCount_ = 0;
  std::vector<std::weak_ptr<MovieClip>> clips_;  // room for advanceFrame's list

  Point pointer_;
  bool pointerDown_ = false;
  bool pointerInside_ = false;
  std::weak_ptr<DisplayObject> pressTarget_;
  Point pressPoint_;
  std::vector<std::weak_ptr<DisplayObject>> overChain_;  // target first, then ancestors
  std::weak_ptr<DisplayObject> overTarget_;
  bool gestureMode_ = false;
  double swipeMinDistance_ = 30;
};

}  // namespace rt
