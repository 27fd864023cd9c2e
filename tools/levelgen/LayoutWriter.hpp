#pragma once

#include <string>
#include <vector>

#include "LevelSource.hpp"

// Writes the clip library that holds `LevelsClip`: one frame per level, labelled with the
// level's name, whose children are the layout pieces in the order the board needs them
// (walls, then glue points, then balls and stars, then the ropes that hold those balls,
// then booster boxes), plus one clip class per rope holding its sections.
class LayoutWriter {
 public:
  // Levels come out in level order (l1, l2, ... then any other names).
  static std::string write(std::vector<LevelSource> levels);

  // Layout piece classes, drawn in assets/clips/layout.xml.
  static constexpr const char* kBallClass = "LayoutBall";
  static constexpr const char* kStarClass = "LayoutStar";
  static constexpr const char* kWallClass = "LayoutWall";                   // 100 x 20, scaled to the wall
  static constexpr const char* kGlueClass = "LayoutGlue";                   // 24 x 22
  static constexpr const char* kAnyballClass = "LayoutAnyballBox";          // 40 x 40
  static constexpr const char* kRemovecolorClass = "LayoutRemovecolorBox";  // 40 x 40
  static constexpr double kWallArtLength = 100;
  static constexpr double kWallArtThickness = 20;

  static std::string ropeClass(const std::string& level, size_t index);
};
