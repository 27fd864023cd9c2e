#pragma once

#include <vector>

#include "Diagnostics.hpp"
#include "Geometry.hpp"
#include "LevelSource.hpp"

// Checks one level against the rules its layout must keep for the board to build it as
// drawn and the player to see it (every ball held, ropes that find their ball, boxes that
// rest on something, the free band above the bottom line, nothing under the gauge or the
// pause button, anchors and walls near the stage) and reports each break with its file and line.
class LevelChecker {
 public:
  explicit LevelChecker(Diagnostics& diagnostics) : diagnostics_(diagnostics) {}

  void check(const LevelSource& level);

  static OrientedRect wallShape(const SourceWall& wall);
  static OrientedRect glueShape(const SourceGlue& glue);
  static OrientedRect boxShape(const SourceBox& box);
  static OrientedRect zoneShape(const layout::Zone& zone);

 private:
  void checkWalls(const LevelSource& level);
  void checkPlacement(const LevelSource& level);
  void checkSupport(const LevelSource& level);
  void checkRopes(const LevelSource& level);
  void checkBoxes(const LevelSource& level);
  void checkCovered(const LevelSource& level);

  Diagnostics& diagnostics_;
};
