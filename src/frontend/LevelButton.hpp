#pragma once
// A level's button on the map's road: a push button whose `txt` shows the level number.
#include "frontend/ClipButton.hpp"

class LevelButton : public ClipButton {
 public:
  using ClipButton::ClipButton;
};
