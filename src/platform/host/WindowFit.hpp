#pragma once
// Where the stage goes on the desktop and in the window: the window of the design proportions
// that fits the desktop (the design size itself where there is room, so the game's vertical
// correction is exactly 1), and the largest rectangle of those proportions inside a window of
// any size (the stage is drawn there, centred; the rest stays black).
namespace rt {

struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const PixelRect&) const = default;
};

class WindowFit {
 public:
  // Room kept for the window's title bar and frame.
  static constexpr int DECORATION = 40;

  // The window size for a desktop whose usable area is usableWidth x usableHeight.
  static PixelRect windowFor(int usableWidth, int usableHeight, double designWidth, double designHeight);
  // The stage's rectangle inside a window (or output) of that size.
  static PixelRect viewportIn(int width, int height, double designWidth, double designHeight);
  // A window size of the design proportions for a window the user dragged from one size to
  // another: the side that changed more leads, the other follows.
  static PixelRect proportional(int oldWidth, int oldHeight, int width, int height, double designWidth,
                                double designHeight);
};

}  // namespace rt
