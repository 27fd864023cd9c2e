/*
 * Maps pointer events and three flags (enabled, selected, pointer over) to one of the clip's
 * frames. A release on an enabled button flips the selection; a selected radio member then clears
 * the others in its group, and SELECT goes out last, so its listeners find the group settled.
 */
#include "frontend/RadioToggleButton.hpp"

#include "platform/display/MouseEvent.hpp"

namespace {
// Above the default priority of 0, so the look has changed before ordinary listeners for the same
// event run.
constexpr int LOOK_PRIORITY = 1;
}  // namespace

RadioToggleButton::RadioToggleButton(std::shared_ptr<const rt::Timeline> timeline)
    : rt::MovieClip(std::move(timeline)) {
  stop();
  setEnabled(true);
  setMouseChildren(false);
  setButtonMode(true);
  addEventListener(rt::MouseEvent::ROLL_OVER, this, &RadioToggleButton::over, false, LOOK_PRIORITY);
  addEventListener(rt::MouseEvent::ROLL_OUT, this, &RadioToggleButton::out, false, LOOK_PRIORITY);
  addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &RadioToggleButton::down, false, LOOK_PRIORITY);
  // Registered now, at the default priority, so a screen's release listener added later already
  // sees the new selection.
  addEventListener(rt::MouseEvent::MOUSE_UP, this, &RadioToggleButton::up);
}

void RadioToggleButton::setEnabled(bool value) {
  _enabled = value;
  showRestingLook();
}

void RadioToggleButton::setSelected(bool value) {
  _selected = value;
  showRestingLook();
}

void RadioToggleButton::over(rt::Event&) {
  // Tracked while disabled too, so enabling the button under the pointer brings up the over look
  // at once.
  _mouseOver = true;
  if (_enabled) showLook(FRAME_OVER);
}

void RadioToggleButton::out(rt::Event&) {
  _mouseOver = false;
  if (_enabled) showLook(FRAME_UP);
}

void RadioToggleButton::down(rt::Event&) {
  if (_enabled) showLook(FRAME_DOWN);
}

void RadioToggleButton::up(rt::Event&) {
  // Keep the group alive through the loop: a member's setter must not pull it away.
  auto keep = std::static_pointer_cast<RadioToggleButton>(shared_from_this());
  if (_enabled) setSelected(!_selected);
  if (_selected && _radio) {
    auto group = radioArr;
    for (const auto& weak : *group) {
      auto other = weak.lock();
      // Members already destroyed are skipped, and so is this button, which the list may hold.
      if (other && other.get() != this && other->selected()) other->setSelected(false);
    }
  }
  rt::Event select(SELECT, false);
  dispatchEvent(select);
}

void RadioToggleButton::showRestingLook() {
  // Handled apart from showLook because the disabled look has no selected twin: 7 + 3 would lie
  // past the last frame.
  if (!_enabled) {
    gotoAndStop(static_cast<int>(FRAME_DISABLED));
    return;
  }
  showLook(_mouseOver ? FRAME_OVER : FRAME_UP);
}

void RadioToggleButton::showLook(uint32_t frame) {
  // The over look is frame 2, or 2 + 3 = 5 while selected.
  gotoAndStop(static_cast<int>(_selected ? frame + SELECTED_OFFSET : frame));
}
