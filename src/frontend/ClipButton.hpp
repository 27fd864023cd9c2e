#pragma once
// A push button drawn by an authored clip of six frames: up, over, down, and the same three
// looks greyed while disabled. It only draws; screens listen to the pointer events on it.
#include <cstdint>
#include <memory>

#include "platform/display/MovieClip.hpp"

class ClipButton : public rt::MovieClip {
 public:
  static constexpr uint32_t FRAME_UP = 1;
  static constexpr uint32_t FRAME_OVER = 2;
  static constexpr uint32_t FRAME_DOWN = 3;
  static constexpr uint32_t DISABLED_OFFSET = 3;
  static constexpr const char* PRESSED = "PRESSED";

  explicit ClipButton(std::shared_ptr<const rt::Timeline> timeline);

  bool enabled() const { return _enabled; }
  // Changes the look only: a disabled button still takes the pointer.
  void setEnabled(bool value);
  bool mouseOver() const { return _mouseOver; }

 private:
  void over(rt::Event& event);
  void out(rt::Event& event);
  void showLook(uint32_t frame);

  bool _enabled = true;
  bool _mouseOver = false;
};
