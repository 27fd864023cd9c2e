#pragma once
// A button that stays pressed: an authored clip of seven frames (up, over, down; the same three
// while selected; one disabled look). Buttons sharing one group list form a radio group in which
// selecting one deselects the others; a group may be left with none selected.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/display/MovieClip.hpp"

class RadioToggleButton : public rt::MovieClip {
 public:
  static constexpr const char* SELECT = "SELECT";
  static constexpr uint32_t FRAME_UP = 1;
  static constexpr uint32_t FRAME_OVER = 2;
  static constexpr uint32_t FRAME_DOWN = 3;
  static constexpr uint32_t SELECTED_OFFSET = 3;
  static constexpr uint32_t FRAME_DISABLED = 7;

  // The members of one group, shared by all of them (the list may hold the button itself).
  using Group = std::vector<std::weak_ptr<RadioToggleButton>>;

  explicit RadioToggleButton(std::shared_ptr<const rt::Timeline> timeline);

  bool enabled() const { return _enabled; }
  void setEnabled(bool value);
  bool selected() const { return _selected; }
  // Never touches the other members of the group.
  void setSelected(bool value);
  void setRadio(bool value) { _radio = value; }
  bool radio() const { return _radio; }
  void setRadioGroup(std::shared_ptr<Group> group) { radioArr = std::move(group); }
  bool mouseOver() const { return _mouseOver; }

 private:
  void over(rt::Event& event);
  void out(rt::Event& event);
  void down(rt::Event& event);
  void up(rt::Event& event);
  // The over look with the pointer over the button, else the up look; frame 7 while disabled.
  void showRestingLook();
  void showLook(uint32_t frame);

  bool _selected = false;
  bool _enabled = true;
  bool _radio = false;
  bool _mouseOver = false;
  std::shared_ptr<Group> radioArr = std::make_shared<Group>();
};
