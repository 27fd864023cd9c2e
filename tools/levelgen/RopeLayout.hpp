#pragma once

#include <string>
#include <vector>

// Lays out the section clips of one rope, from its anchor straight to the top of its ball.
// The first section is the fixed hook, the last the cap that sits on the ball; the twine
// between them is cut into sections of about 20 px, and never more than kMaxTwineSections of
// them: a rope too long for that is refused rather than laid out.
class RopeLayout {
 public:
  enum class Fit { kFits, kTooShort, kTooLong };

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
  // Four times the twine of the longest shipped rope, and more than any rope whose anchor
  // lies near the stage and whose ball lies on screen can need.
  static constexpr int kMaxTwineSections = 64;
  static constexpr double kMaxTwine = kMaxTwineSections * kTwineLength;

  RopeLayout(double anchorX, double anchorY, double ballX, double ballY, double ballRadius);

  // kTooShort when the ball lies too close to the anchor for a hook, twine and cap; kTooLong
  // when the twine would be longer than kMaxTwine (or is not a number). Only a rope that
  // fits has sections.
  Fit fit() const { return fit_; }
  bool fits() const { return fit_ == Fit::kFits; }
  const std::vector<Section>& sections() const { return sections_; }
  // Where the rope end's centre lies on the board.
  double endX() const { return endX_; }
  double endY() const { return endY_; }
  // Whether a ball at (x, y) lies under the rope end as the board's ball query finds it.
  bool endReaches(double x, double y, double radius) const;

 private:
  Fit fit_ = Fit::kTooShort;
  double endX_ = 0, endY_ = 0;
  std::vector<Section> sections_;
};
