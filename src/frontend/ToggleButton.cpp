/*
 * Recomputes the frame from both flags after every write.
 */
#include "frontend/ToggleButton.hpp"

ToggleButton::ToggleButton(std::shared_ptr<const rt::Timeline> timeline)
    : rt::MovieClip(std::move(timeline)) {
  stop();
  showLook();
}

void ToggleButton::setEnabled(bool value) {
  _enabled = value;
  showLook();
}

void ToggleButton::setSelected(bool value) {
  _selected = value;
  showLook();
}

// Disabled wins over selected: a selected button still shows 7 while disabled.
void ToggleButton::showLook() { gotoAndStop(!_enabled ? 7 : _selected ? 4 : 1); }
