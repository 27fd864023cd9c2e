/*
 * Puts a level through a series of geometric tests and reports what fails them to the shared
 * Diagnostics; the level itself is not changed. Walls, glue points, boxes and screen zones become
 * OrientedRect and balls count as circles of radius r, so many tests come down to a distance or an
 * overlap. check() first makes sure there is a ball that is not a star, then runs the separate
 * checks, which pass no results to one another. Coordinates have y growing downward. Rope ball
 * indices must be valid before a level gets here.
 */
#include "LevelChecker.hpp"

#include <cmath>
#include <sstream>
#include <string>

#include "RopeLayout.hpp"

namespace {

constexpr double r = layout::kBallRadius;

std::string cell(const SourceBall& b) {
  return std::string(b.star ? "star" : "ball") + " '" + b.letter + "' at row " + std::to_string(b.row) +
         " column " + std::to_string(b.column);
}

// A stream drops trailing zeros, so a message says "150" where std::to_string would give
// "150.000000".
std::string number(double v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

// Whether a point lies on the stage or within the margin around it.
bool nearStage(double x, double y) {
  const double m = layout::kOffStageMargin;
  return x >= -m && x <= layout::kStageWidth + m && y >= layout::kScreenTop - m &&
         y <= layout::kScreenTop + layout::kStageHeight + m;
}

std::string offStage(const std::string& what, double x, double y) {
  const double m = layout::kOffStageMargin;
  return what + " (" + number(x) + ", " + number(y) + ") lies more than " + number(m) +
         " px off the stage: keep it within x " + number(-m) + " to " + number(layout::kStageWidth + m) +
         ", y " + number(layout::kScreenTop - m) + " to " +
         number(layout::kScreenTop + layout::kStageHeight + m);
}

}  // namespace

// The rectangle lies along the wall's line, with the thickness split evenly on both sides. The
// frame's left wall, from (10, -20) to (10, 900) and 20 thick, gets centre (10, 440), half sizes
// 460 and 10, and a quarter turn.
OrientedRect LevelChecker::wallShape(const SourceWall& wall) {
  double length = std::hypot(wall.x2 - wall.x1, wall.y2 - wall.y1);
  return {(wall.x1 + wall.x2) / 2, (wall.y1 + wall.y2) / 2, length / 2, wall.thickness / 2,
          std::atan2(wall.y2 - wall.y1, wall.x2 - wall.x1)};
}

OrientedRect LevelChecker::glueShape(const SourceGlue& glue) {
  return {glue.x, glue.y, layout::kGlueWidth / 2, layout::kGlueHeight / 2, 0};
}

OrientedRect LevelChecker::boxShape(const SourceBox& box) {
  return {box.x, box.y, layout::kBoxSize / 2, layout::kBoxSize / 2, 0};
}

OrientedRect LevelChecker::zoneShape(const layout::Zone& zone) {
  return {(zone.left + zone.right) / 2, (zone.top + zone.bottom) / 2, (zone.right - zone.left) / 2,
          (zone.bottom - zone.top) / 2, 0};
}

void LevelChecker::check(const LevelSource& level) {
  bool anyBall = false;
  for (const SourceBall& b : level.balls) anyBall = anyBall || !b.star;
  if (!anyBall) {
    diagnostics_.error(level.file, level.gridLine,
                       "the level has no ball (a star alone gives the board no ball size)");
    return;
  }
  checkWalls(level);
  checkPlacement(level);
  checkSupport(level);
  checkRopes(level);
  checkBoxes(level);
  checkCovered(level);
}

void LevelChecker::checkWalls(const LevelSource& level) {
  for (const SourceWall& w : level.walls) {
    if (w.frame) continue;
    // One report per wall is enough: the second end is tested only if the first is in range.
    if (!nearStage(w.x1, w.y1))
      diagnostics_.error(level.file, w.line, offStage("the wall's end", w.x1, w.y1));
    else if (!nearStage(w.x2, w.y2))
      diagnostics_.error(level.file, w.line, offStage("the wall's end", w.x2, w.y2));
  }
}

void LevelChecker::checkPlacement(const LevelSource& level) {
  const auto& balls = level.balls;
  // Lower than the y of a real ball, so the first ball replaces it.
  double lowest = -1e9;
  const SourceBall* lowestBall = nullptr;
  for (size_t i = 0; i < balls.size(); ++i) {
    const SourceBall& b = balls[i];
    // The bottom edge is left out here, because the free band test after the loop sets a stricter
    // limit there.
    if (b.y - r < layout::kScreenTop || b.x - r < 0 || b.x + r > layout::kStageWidth)
      diagnostics_.error(level.file, b.line, cell(b) + " lies outside the screen");
    // Looking only at earlier balls visits each pair once and reports it at the later ball.
    for (size_t j = 0; j < i; ++j) {
      // Half a pixel of overlap is let through, so balls that merely touch are not reported. The
      // wall and glue tests below allow the same.
      if (std::hypot(b.x - balls[j].x, b.y - balls[j].y) < 2 * r - 0.5)
        diagnostics_.error(level.file, b.line, cell(b) + " overlaps " + cell(balls[j]));
    }
    for (const SourceWall& w : level.walls) {
      if (wallShape(w).distanceTo(b.x, b.y) < r - 0.5)
        diagnostics_.error(
            level.file, b.line,
            cell(b) + " overlaps " +
                (w.frame ? std::string("the frame") : "the wall of line " + std::to_string(w.line)));
    }
    for (const SourceGlue& g : level.glue) {
      if (glueShape(g).distanceTo(b.x, b.y) < r - 0.5)
        diagnostics_.error(level.file, b.line,
                           cell(b) + " overlaps the glue point at row " + std::to_string(g.row) + " column " +
                               std::to_string(g.column));
    }
    if (b.y > lowest) {
      lowest = b.y;
      lowestBall = &b;
    }
  }
  // Checking the lowest ball covers the others, and gives one message instead of one for each ball
  // in the band. The y compared is the ball's bottom edge, not its centre.
  if (lowestBall && lowest + r > layout::kBottomLine - layout::kFreeBand)
    diagnostics_.error(level.file, lowestBall->line,
                       cell(*lowestBall) + " reaches y " + number(std::trunc(lowest + r)) +
                           ": keep the lowest ball above y " +
                           std::to_string(static_cast<int>(layout::kBottomLine - layout::kFreeBand)) +
                           ", 150 px over the bottom line");
}

// Finds the balls connected to a support by flooding outward: those near a glue point or on a rope
// start the stack, and each ball taken from it passes the hold on to its neighbours. What the
// flood does not reach hangs from nothing.
void LevelChecker::checkSupport(const LevelSource& level) {
  const auto& balls = level.balls;
  std::vector<bool> held(balls.size(), false);
  std::vector<size_t> stack;
  for (size_t i = 0; i < balls.size(); ++i) {
    bool start = false;
    for (const SourceGlue& g : level.glue)
      start = start || glueShape(g).distanceTo(balls[i].x, balls[i].y) <= layout::kGlueReach * r;
    // A rope holds its ball by index, whatever the distance.
    for (const SourceRope& rope : level.ropes) start = start || rope.ball == i;
    if (start) {
      held[i] = true;
      stack.push_back(i);
    }
  }
  while (!stack.empty()) {
    size_t i = stack.back();
    stack.pop_back();
    for (size_t j = 0; j < balls.size(); ++j) {
      // A ball is marked when it is pushed, so it enters the stack at most once and the loop ends
      // even where balls form a ring.
      if (held[j]) continue;
      if (std::hypot(balls[i].x - balls[j].x, balls[i].y - balls[j].y) < layout::kBallGlueReach * r) {
        held[j] = true;
        stack.push_back(j);
      }
    }
  }
  for (size_t i = 0; i < balls.size(); ++i) {
    if (!held[i])
      diagnostics_.error(level.file, balls[i].line,
                         cell(balls[i]) + " hangs from nothing: no glue point or rope holds its cluster");
  }
  // An idle glue point is a warning, since it leaves no ball without support.
  for (const SourceGlue& g : level.glue) {
    bool holds = false;
    for (const SourceBall& b : balls)
      holds = holds || glueShape(g).distanceTo(b.x, b.y) <= layout::kGlueReach * r;
    if (!holds)
      diagnostics_.warning(level.file, g.line,
                           "the glue point at row " + std::to_string(g.row) + " column " +
                               std::to_string(g.column) + " holds no ball");
  }
}

// The tests run from basic to fine, and a failed early one skips the rest for that rope, because
// the later ones use the end point of a layout that fits.
void LevelChecker::checkRopes(const LevelSource& level) {
  for (const SourceRope& rope : level.ropes) {
    const SourceBall& ball = level.balls[rope.ball];
    // With y growing downward, the anchor must be at least one ball diameter above the ball's
    // centre.
    if (rope.anchorY > ball.y - 2 * r) {
      diagnostics_.error(level.file, rope.line,
                         "the rope of " + cell(ball) + " must hang from above its ball");
      continue;
    }
    if (!nearStage(rope.anchorX, rope.anchorY)) {
      diagnostics_.error(level.file, rope.line, offStage("the rope's anchor", rope.anchorX, rope.anchorY));
      continue;
    }
    // This variable hides the namespace of the same name, yet layout::kStageWidth below still
    // works, because a name in front of :: is not looked up among variables.
    RopeLayout layout(rope.anchorX, rope.anchorY, ball.x, ball.y, r);
    if (layout.fit() == RopeLayout::Fit::kTooShort) {
      diagnostics_.error(level.file, rope.line,
                         "the rope of " + cell(ball) + " is too short for hook, twine and cap");
      continue;
    }
    if (layout.fit() == RopeLayout::Fit::kTooLong) {
      diagnostics_.error(level.file, rope.line,
                         "the rope of " + cell(ball) + " is too long: its twine would need more than " +
                             std::to_string(RopeLayout::kMaxTwineSections) + " sections (" +
                             number(RopeLayout::kMaxTwine) + " px)");
      continue;
    }
    if (!layout.endReaches(ball.x, ball.y, r))
      diagnostics_.error(level.file, rope.line, "the rope end does not reach " + cell(ball));
    for (size_t i = 0; i < level.balls.size(); ++i) {
      if (i == rope.ball) continue;
      const SourceBall& other = level.balls[i];
      // The same reach test that must succeed for the rope's own ball must fail for the others, or
      // the end could attach to the wrong one.
      if (layout.endReaches(other.x, other.y, r))
        diagnostics_.error(level.file, rope.line,
                           "the rope end of " + cell(ball) + " could take " + cell(other));
      // Distance from the other ball's centre to the twine, anchor to end.
      double ex = layout.endX() - rope.anchorX, ey = layout.endY() - rope.anchorY;
      // The position of the point nearest the ball along the twine, 0 at the anchor and 1 at the
      // end. With the anchor at (0, 0), the end at (0, 100) and a ball at (30, 40), t is 4000 /
      // 10000 = 0.4, the point is (0, 40) and d is 30.
      double t = ((other.x - rope.anchorX) * ex + (other.y - rope.anchorY) * ey) / (ex * ex + ey * ey);
      // Without the clamp, a ball beyond either end would be measured against the line drawn on
      // past the twine.
      t = std::clamp(t, 0.0, 1.0);
      double d = std::hypot(rope.anchorX + t * ex - other.x, rope.anchorY + t * ey - other.y);
      // Cutting up to 2 px into the ball's edge passes without a warning.
      if (d < r - 2)
        diagnostics_.warning(level.file, rope.line,
                             "the rope of " + cell(ball) + " runs through " + cell(other));
    }
    // The anchor has already passed the wider test with the margin, so here it is off the screen
    // but still usable, which calls for no more than a warning.
    if (rope.anchorX < 0 || rope.anchorX > layout::kStageWidth || rope.anchorY < 0)
      diagnostics_.warning(level.file, rope.line, "the rope's anchor lies off the screen");
  }
}

void LevelChecker::checkBoxes(const LevelSource& level) {
  for (size_t i = 0; i < level.boxes.size(); ++i) {
    const SourceBox& box = level.boxes[i];
    OrientedRect shape = boxShape(box);
    std::string what = "the " + box.kind + " box";
    if (box.y - layout::kBoxSize / 2 < layout::kScreenTop || box.x - layout::kBoxSize / 2 < 0 ||
        box.x + layout::kBoxSize / 2 > layout::kStageWidth)
      diagnostics_.error(level.file, box.line, what + " lies outside the screen");
    bool overlap = false;
    // The overlaps collect in one flag, so a box that hits several pieces is reported once. Ball
    // distances allow half a pixel, as the default margin of overlaps() does for the rectangles.
    for (const SourceBall& b : level.balls) overlap = overlap || shape.distanceTo(b.x, b.y) < r - 0.5;
    for (const SourceWall& w : level.walls) overlap = overlap || shape.overlaps(wallShape(w));
    for (const SourceGlue& g : level.glue) overlap = overlap || shape.overlaps(glueShape(g));
    for (size_t j = 0; j < i; ++j) overlap = overlap || shape.overlaps(boxShape(level.boxes[j]));
    if (overlap) diagnostics_.error(level.file, box.line, what + " overlaps another piece");

    // Something must lie in a thin strip just under the box, or it drops out at once.
    OrientedRect under{box.x, box.y + layout::kBoxSize / 2 + 1.5, layout::kBoxSize / 2 - 4, 2.5, 0};
    // The strip's centre is 1.5 px under the box's bottom edge and its half height is 2.5, so it
    // runs from 1 px above that edge to 4 px below. It stops 4 px short of both sides, so a piece
    // standing flush beside the box does not count as support.
    bool rests = false;
    for (const SourceBall& b : level.balls) rests = rests || under.distanceTo(b.x, b.y) < r;
    for (const SourceWall& w : level.walls) rests = rests || under.overlaps(wallShape(w), 0);
    for (const SourceGlue& g : level.glue) rests = rests || under.overlaps(glueShape(g), 0);
    // Boxes written later count too, since a box may rest on one that follows it in the source.
    // The box itself must be left out: the strip reaches 1 px into it, so it would seem to rest on
    // itself.
    for (size_t j = 0; j < level.boxes.size(); ++j)
      rests = rests || (j != i && under.overlaps(boxShape(level.boxes[j]), 0));
    if (!rests)
      diagnostics_.error(level.file, box.line, what + " rests on nothing and would drop out at once");
  }
}

void LevelChecker::checkCovered(const LevelSource& level) {
  struct Covered {
    OrientedRect shape;
    const char* what;
  };
  // To cover another part of the screen, add its zone and the words for it here; the loop needs no
  // change.
  const Covered parts[] = {{zoneShape(layout::kGaugeZone), "the pressure gauge"},
                           {zoneShape(layout::kPauseZone), "the pause button"},
                           {zoneShape(layout::kThermometerZone), "the thermometer"}};
  for (const Covered& part : parts) {
    // A ball is hidden as soon as any of it lies under the part, not only its centre.
    for (const SourceBall& b : level.balls) {
      if (part.shape.distanceTo(b.x, b.y) < r)
        diagnostics_.error(level.file, b.line,
                           cell(b) + " lies under " + part.what + ", where the player cannot see it");
    }
    for (const SourceBox& box : level.boxes) {
      // A margin of 0 makes even a sliver of overlap count, as for the balls above.
      if (boxShape(box).overlaps(part.shape, 0))
        diagnostics_.error(
            level.file, box.line,
            "the " + box.kind + " box lies under " + part.what + ", where the player cannot see it");
    }
  }
}
