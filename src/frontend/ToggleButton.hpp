#pragma once
// A toggle of the same seven frames as RadioToggleButton that does not follow the pointer: its
// look changes only when `enabled` or `selected` is written. Kept for the art's spare toggle.
#include <memory>

#include "platform/display/MovieClip.hpp"

class ToggleButton : public rt::MovieClip {
 public:
  explicit ToggleButton(std::shared_ptr<const rt::Timeline> timeline);

  bool enabled() const { return _enabled; }
  void setEnabled(bool value);
  bool selected() const { return _selected; }
  void setSelected(bool value);

 private:
  void showLook();

  bool _selected = false;
  bool _enabled = true;
};
