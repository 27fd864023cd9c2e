#include "RopeLayout.hpp"

#include <algorithm>
#include <cmath>

RopeLayout::RopeLayout(double anchorX, double anchorY, double ballX, double ballY, double ballRadius) {
  double dx = ballX - anchorX, dy = ballY - anchorY;
  double length = std::hypot(dx, dy);
  if (length < 1e-6) return;
  double ux = dx / length, uy = dy / length;
  // Sections are drawn hanging down (+y); this turns them onto the rope's line.
  double rotation = std::atan2(-ux, uy) * 180.0 / M_PI;

  endX_ = ballX - ux * ballRadius;
  endY_ = ballY - uy * ballRadius;
  double twine = (length - ballRadius) - kHookSize / 2 - kCapHeight / 2;
  if (twine < 10) return;
  if (!(twine <= kMaxTwine)) {
    fit_ = Fit::kTooLong;
    return;
  }
  fit_ = Fit::kFits;

  sections_.push_back({"LayoutRopeTop", 0, 0, 1, rotation});
  int count = std::max(1, static_cast<int>(std::lround(twine / kTwineLength)));
  double step = twine / count;
  for (int i = 0; i < count; ++i) {
    double along = kHookSize / 2 + step * (i + 0.5);
    sections_.push_back({"LayoutRopeSection", ux * along, uy * along, step / kTwineLength, rotation});
  }
  sections_.push_back({"LayoutRopeEnd", endX_ - anchorX, endY_ - anchorY, 1, rotation});
}

bool RopeLayout::endReaches(double x, double y, double radius) const {
  // The board asks for fixtures whose boxes (widened by 3 px) cover a strip 6 px wide and
  // 3 px high starting 3 px under the end's centre.
  return std::fabs(x - endX_) <= radius && y >= endY_ + 3 - radius && y <= endY_ + 6 + radius;
}
