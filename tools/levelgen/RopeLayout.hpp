#pragma once

#include <string>
#include <vector>

// Lays out the section clips of one rope, from its anchor straight to the top of its ball.
// The first section is the fixed hook, the last the cap that sits on the ball; the twine
// between them is cut into sections of about 20 px.
class RopeLayout {
 public:
  struct Section {
    std::string clipClass;
    double x = 0, y = 0;  // centre, relative to the anchor
    double scaleY = 1;
    double rotation = 0;  // degrees, clockwise; 0 hangs straight down
  };

  static constexpr double kHookSize = 14;   // LayoutRopeTop: 14 x 14
  static constexpr double kTwineWidth = 6;  // LayoutRopeSection: 6 x 20 at scale 1
  static constexpr double kTwineLength = 20;
  static constexpr double kCapWidth = 14;  // LayoutRopeEnd: 14 x 12
  static constexpr double kCapHeight = 12;

  RopeLayout(double anchorX, double anchorY, double ballX, double ballY, double ballRadius);

  // False when the ball lies too close to the anchor for a hook, twine and cap.
  bool fits() const { return fits_; }
  const std::vector<Section>& sections() const { return sections_; }
  // Where the rope end's centre lies on the board.
  double endX() const { return endX_; }
  double endY() const { return endY_; }
  // Whether a ball at (x, y) lies under the rope end as the board's ball query finds it.
  bool endReaches(double x, double y, double radius) const;

 private:
  bool fits_ = false;
  double endX_ = 0, endY_ = 0;
  std::vector<Section> sections_;
};
