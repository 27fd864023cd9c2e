#include "frontend/ClipButton.hpp"

#include "platform/display/MouseEvent.hpp"

namespace {
// Above the default, so the look is right before any screen's listener of the same event runs.
constexpr int LOOK_PRIORITY = 1;
}  // namespace

ClipButton::ClipButton(std::shared_ptr<const rt::Timeline> timeline) : rt::MovieClip(std::move(timeline)) {
  stop();
  setEnabled(true);
  setMouseChildren(false);
  setButtonMode(true);
  addEventListener(rt::MouseEvent::ROLL_OVER, this, &ClipButton::over, false, LOOK_PRIORITY);
  addEventListener(rt::MouseEvent::ROLL_OUT, this, &ClipButton::out, false, LOOK_PRIORITY);
}

void ClipButton::setEnabled(bool value) {
  _enabled = value;
  _mouseOver = false;
  showLook(FRAME_UP);
}

void ClipButton::over(rt::Event&) {
  _mouseOver = true;
  showLook(FRAME_OVER);
}

void ClipButton::out(rt::Event&) {
  _mouseOver = false;
  showLook(FRAME_UP);
}

void ClipButton::showLook(uint32_t frame) {
  gotoAndStop(static_cast<int>(_enabled ? frame : frame + DISABLED_OFFSET));
}
