/*
 * Computes sizes and rectangles in the design proportions from plain numbers, with no window calls
 * and no state. Inputs are raised to at least 1 before use, so a zero-sized window still gives a
 * rectangle of at least one pixel.
 */
#include "platform/host/WindowFit.hpp"

#include <algorithm>
#include <cmath>

namespace rt {

PixelRect WindowFit::windowFor(int usableWidth, int usableHeight, double designWidth, double designHeight) {
  int roomW = std::max(1, usableWidth), roomH = std::max(1, usableHeight - DECORATION);
  if (designWidth <= roomW && designHeight <= roomH)
    return {0, 0, static_cast<int>(designWidth), static_cast<int>(designHeight)};
  double s = std::min(roomW / designWidth, roomH / designHeight);
  // Rounds down so that the scaled window does not outgrow the room; rounding to nearest could add
  // a pixel.
  return {0, 0, std::max(1, static_cast<int>(std::floor(designWidth * s))),
          std::max(1, static_cast<int>(std::floor(designHeight * s)))};
}

PixelRect WindowFit::viewportIn(int width, int height, double designWidth, double designHeight) {
  width = std::max(1, width);
  height = std::max(1, height);
  // The tighter side sets the scale. For a 584 x 853 design in 1000 x 853 the scale is 1, giving
  // 584 x 853 at x = (1000 - 584) / 2 = 208, y = 0.
  double s = std::min(width / designWidth, height / designHeight);
  int w = std::clamp(static_cast<int>(std::lround(designWidth * s)), 1, width);
  int h = std::clamp(static_cast<int>(std::lround(designHeight * s)), 1, height);
  return {(width - w) / 2, (height - h) / 2, w, h};
}

PixelRect WindowFit::proportional(int oldWidth, int oldHeight, int width, int height, double designWidth,
                                  double designHeight) {
  width = std::max(1, width);
  height = std::max(1, height);
  // Changes are relative to the old size, so a tall side does not win merely by having more
  // pixels. With a 584 x 853 design, going from 584 x 853 to 700 x 853 changes the width by 0.2
  // and the height by 0, so the width leads and the height becomes 1022. Ties go to the width.
  double widthChange = std::abs(width - oldWidth) / std::max(1.0, static_cast<double>(oldWidth));
  double heightChange = std::abs(height - oldHeight) / std::max(1.0, static_cast<double>(oldHeight));
  if (widthChange >= heightChange)
    return {0, 0, width, std::max(1, static_cast<int>(std::lround(width * designHeight / designWidth)))};
  return {0, 0, std::max(1, static_cast<int>(std::lround(height * designWidth / designHeight))), height};
}

}  // namespace rt
