#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Sizes of the board that every level layout is drawn for (layout pixels, y down).
namespace layout {
constexpr double kBallRadius = 16.0;             // balls are 32 px across, ball scale 1
constexpr double kRowStep = 27.712812921102035;  // 32 * sqrt(3) / 2: rows of touching balls
constexpr double kColumnStep = 16.0;             // one grid character; neighbours in a row are two apart
constexpr double kGridLeft = 36.0;               // x of grid column 0: the first ball touches the left wall
constexpr double kGridTop = 58.0;                // y of grid row 0: a glue point there hangs from the ceiling
constexpr double kStageWidth = 584.0;
constexpr double kScreenTop = 35.0;     // the play screen shows the layout 35 px higher than drawn
constexpr double kBottomLine = 755.0;   // the scene's danger line (y 720) in layout pixels
constexpr double kFreeBand = 150.0;     // kept free between the lowest ball and the bottom line
constexpr double kStageHeight = 853.0;  // the play screen shows layout y kScreenTop to kScreenTop + 853
// Rope anchors and wall ends may lie off the stage, but no farther than this: a rope from far
// away would need thousands of sections, and a wall far off the stage is no part of the level.
constexpr double kOffStageMargin = 200.0;

// A rectangle of layout pixels (x right, y down).
struct Zone {
  double left, top, right, bottom;
};
// Parts of the play screen drawn over the field; nothing of a level may lie under them. Each
// is the scene art's screen rectangle plus 3 px of margin, moved down by kScreenTop.
// The pressure gauge with its valve, its steam (rising off the top of the screen) and the
// plate of the ball counter: screen x 475-555, y 0-169.
constexpr Zone kGaugeZone{472.0, kScreenTop + 0.0, 558.0, kScreenTop + 172.0};
// The round pause button with its shadow: screen x 9-63, y 9-65.
constexpr Zone kPauseZone{6.0, kScreenTop + 6.0, 66.0, kScreenTop + 68.0};
// The thermometer down the left side, board and bulb with their outline: screen x 37-83,
// y 209-451.
constexpr Zone kThermometerZone{34.0, kScreenTop + 206.0, 86.0, kScreenTop + 454.0};
constexpr double kGlueWidth = 24.0;
constexpr double kGlueHeight = 22.0;
constexpr double kBoxSize = 40.0;  // booster boxes
constexpr double kWallThickness = 16.0;
constexpr double kBallGlueReach = 2.3;  // radii: a layout ball joins earlier balls this near
constexpr double kGlueReach = 1.3;  // radii: a ball hangs on a glue point whose nearest point is this near
}  // namespace layout

// One ball or star of a level, placed on the hex grid.
struct SourceBall {
  char letter = 0;
  uint32_t color = 0;  // 24-bit RGB; unused for a star
  bool star = false;
  bool roped = false;  // an upper-case letter: a rope holds this ball
  double x = 0, y = 0;
  int row = 0, column = 0;
  int line = 0;
};

// A glue point: a small static box that holds the balls next to it.
struct SourceGlue {
  double x = 0, y = 0;
  int row = 0, column = 0;
  int line = 0;
};

// A wall along a centre line; walls of the frame come with every level.
struct SourceWall {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  double thickness = layout::kWallThickness;
  bool frame = false;
  int line = 0;
};

// A rope from a fixed anchor down to the top of the ball it holds.
struct SourceRope {
  double anchorX = 0, anchorY = 0;
  size_t ball = 0;  // index into LevelSource::balls
  int line = 0;
};

// A booster box ("anyball" or "removecolor") resting on the cluster or on a wall.
struct SourceBox {
  std::string kind;
  double x = 0, y = 0;
  int line = 0;
};

// Everything one level source says, in the order it was read.
struct LevelSource {
  std::string name;
  std::string file;
  std::vector<SourceWall> walls;
  std::vector<SourceGlue> glue;
  std::vector<SourceBall> balls;  // reading order: row by row, left to right
  std::vector<SourceRope> ropes;
  std::vector<SourceBox> boxes;
  int gridLine = 0;
};
