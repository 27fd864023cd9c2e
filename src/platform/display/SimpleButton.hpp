#pragma once
// A button of four looks: up, over (pointer over it), down (pressed over it) and the hit area
// that decides where it takes the pointer. The looks are not children: the button shows one of
// them (currentStateObject) and the renderer draws that one.
#include <memory>

#include "platform/display/DisplayObject.hpp"

namespace rt {

class SimpleButton : public DisplayObject {
 public:
  enum class State { Up, Over, Down };

  SimpleButton() = default;
  SimpleButton(std::shared_ptr<DisplayObject> up, std::shared_ptr<DisplayObject> over,
               std::shared_ptr<DisplayObject> down, std::shared_ptr<DisplayObject> hit);

  const std::shared_ptr<DisplayObject>& upState() const { return up_; }
  const std::shared_ptr<DisplayObject>& overState() const { return over_; }
  const std::shared_ptr<DisplayObject>& downState() const { return down_; }
  const std::shared_ptr<DisplayObject>& hitTestState() const { return hit_; }
  void setUpState(std::shared_ptr<DisplayObject> s);
  void setOverState(std::shared_ptr<DisplayObject> s);
  void setDownState(std::shared_ptr<DisplayObject> s);
  void setHitTestState(std::shared_ptr<DisplayObject> s) { hit_ = std::move(s); }

  // A disabled button keeps its up look and still sends pointer events.
  bool enabled() const { return enabled_; }
  void setEnabled(bool v);
  bool useHandCursor() const { return useHandCursor_; }
  void setUseHandCursor(bool v) { useHandCursor_ = v; }

  State state() const { return state_; }
  // The look shown now (may be null).
  std::shared_ptr<DisplayObject> currentStateObject() const;

  bool isInteractive() const override { return true; }
  DisplayKind displayKind() const override { return DisplayKind::Button; }
  std::optional<Rect> contentBounds(const Matrix& m) const override;
  // Inside the hit look (the up look when there is none).
  bool hitTestLocal(const Point& local) const override;

 private:
  friend class Stage;
  // The stage tells the button where the pointer is.
  void pointerChanged(bool over, bool down);

  std::shared_ptr<DisplayObject> up_, over_, down_, hit_;
  bool enabled_ = true;
  bool useHandCursor_ = true;
  bool pointerOver_ = false;
  bool pointerDown_ = false;
  State state_ = State::Up;
};

}  // namespace rt
