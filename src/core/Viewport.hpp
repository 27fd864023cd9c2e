#pragma once

#include "core/Size.hpp"

// The design size of the game's screen in stage pixels; the stage is laid out for it and
// stretched to the device screen.
struct Viewport {
  static constexpr Size bounds{584, 853};
};
