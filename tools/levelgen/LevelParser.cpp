/*
 * Reads the text of one level line by line into a LevelSource. A flag switches between two modes:
 * inside the grid, characters become balls and glue points; outside it, a line's first word
 * selects grid, wall, rope or box. Ropes and boxes that name a ball by its cell are set aside and
 * resolved after the last line, because the grid may come later in the text. Errors go to the
 * diagnostics and reading goes on, so one run can report several. The level is returned even then,
 * so the caller has to consult the diagnostics before using it.
 */
#include "LevelParser.hpp"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <vector>

namespace {

std::vector<std::string> splitWords(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  std::string w;
  while (in >> w) words.push_back(w);
  return words;
}

// The whole word must be a number: "12px" fails because strtod stops before its end. strtod also
// accepts "inf" and "nan", which isfinite turns away.
bool readNumber(const std::string& text, double& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  return end == text.c_str() + text.size() && std::isfinite(value);
}

// Accepts whole values however they are written, so "3" and "3.0" both give 3 while "2.5" fails.
// The limit of 1e6 keeps the cast within the range of int.
bool readInt(const std::string& text, int& value) {
  double d = 0;
  if (!readNumber(text, d) || d != std::floor(d) || std::fabs(d) > 1e6) return false;
  value = static_cast<int>(d);
  return true;
}

// A rope line together with the grid cell it names, kept until the balls are known.
struct PendingRope {
  SourceRope rope;
  int row = 0, column = 0;
};

// Holds the box's index rather than a pointer, because the vector of boxes may move its elements
// as it grows.
struct PendingBoxOnBall {
  size_t box;
  int row, column;
};

}  // namespace

// Upper and lower case give the same colour. 0 means that the letter is no ball colour, and the
// grid reader relies on this to spot unknown characters. The cast is needed because tolower is
// undefined for negative char values.
uint32_t LevelParser::colorOf(char letter) {
  switch (std::tolower(static_cast<unsigned char>(letter))) {
    case 'r':
      return 0xE8412C;
    case 'o':
      return 0xF59A23;
    case 'y':
      return 0xF6D32D;
    case 'g':
      return 0x3FB34F;
    case 'b':
      return 0x2F7CE0;
    case 'p':
      return 0x9A4FD0;
    default:
      return 0;
  }
}

LevelSource LevelParser::parse(const std::string& name, const std::string& file, const std::string& text) {
  LevelSource level;
  level.name = name;
  level.file = file;

  // The frame of the field: two side walls and the ceiling the top glue points hang from.
  level.walls.push_back({10, -20, 10, 900, 20, true, 0});
  level.walls.push_back({574, -20, 574, 900, 20, true, 0});
  // Centred on y 35 and 24 thick, the ceiling covers y 23 to 47; the side walls cover x 0 to 20
  // and 564 to 584.
  level.walls.push_back({0, 35, 584, 35, 24, true, 0});

  std::vector<PendingRope> ropes;
  std::vector<PendingBoxOnBall> boxesOnBalls;
  bool inGrid = false, sawGrid = false;
  int row = 0;
  double top = layout::kGridTop, left = layout::kGridLeft;

  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  // Captures lineNo by reference, so a message carries the line being read at that moment.
  auto fail = [&](const std::string& message) { diagnostics_.error(file, lineNo, message); };

  while (std::getline(in, raw)) {
    ++lineNo;
    // Files with CRLF line ends leave a '\r' that would otherwise be read as a grid character.
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    std::vector<std::string> words = splitWords(raw);

    // This comes before the test for blank lines and comments, so neither is allowed between the
    // grid's opening line and 'end'.
    if (inGrid) {
      size_t bar = raw.find_first_not_of(" \t");
      if (bar != std::string::npos && raw[bar] == '|') {
        std::string cells = raw.substr(bar + 1);
        for (size_t k = 0; k < cells.size(); ++k) {
          char c = cells[k];
          if (c == ' ' || c == '.' || c == '\t') continue;
          // The column is the character's position after the bar, so a space, a dot or a tab takes
          // up one column.
          int column = static_cast<int>(k);
          std::string where = "row " + std::to_string(row) + " column " + std::to_string(column);
          bool known = c == '#' || c == '*' || colorOf(c) != 0;
          if (!known) {
            fail(std::string("unknown grid character '") + c + "' at " + where);
            continue;
          }
          // Odd rows are shifted by one column against even ones: row 1 column 3 has the sum 4 and
          // is accepted, row 1 column 2 has the sum 3 and is not.
          if ((column + row) % 2 != 0) {
            fail(std::string("'") + c + "' at " + where +
                 " is off the hex grid (row and column must both be even or both odd)");
            continue;
          }
          double x = left + layout::kColumnStep * column;
          double y = top + layout::kRowStep * row;
          if (c == '#') {
            level.glue.push_back({x, y, row, column, lineNo});
          } else {
            SourceBall ball;
            ball.letter = c;
            ball.star = c == '*';
            ball.color = ball.star ? 0 : colorOf(c);
            // Upper case marks a ball that hangs from a rope. '*' is not an upper-case letter, so
            // a star is not marked.
            ball.roped = std::isupper(static_cast<unsigned char>(c)) != 0;
            ball.x = x;
            ball.y = y;
            ball.row = row;
            ball.column = column;
            ball.line = lineNo;
            level.balls.push_back(ball);
          }
        }
        ++row;
        continue;
      }
      if (words.size() == 1 && words[0] == "end") {
        inGrid = false;
        continue;
      }
      fail("a grid row must start with '|' (or close the grid with 'end')");
      continue;
    }

    // The empty test must come first, since words[0] does not exist on a blank line.
    if (words.empty() || words[0][0] == '#') continue;
    const std::string& what = words[0];

    if (what == "grid") {
      // A second grid is still read after the error, so that its rows are not reported as unknown
      // lines as well.
      if (sawGrid) fail("a level has one grid");
      sawGrid = true;
      inGrid = true;
      level.gridLine = lineNo;
      row = 0;
      for (size_t i = 1; i < words.size(); ++i) {
        size_t eq = words[i].find('=');
        double v = 0;
        // "top=40" splits into the key "top" and the value 40; "top=" fails because readNumber
        // refuses an empty text.
        if (eq == std::string::npos || !readNumber(words[i].substr(eq + 1), v)) {
          fail("grid takes top=Y and left=X, not '" + words[i] + "'");
          continue;
        }
        std::string key = words[i].substr(0, eq);
        if (key == "top")
          top = v;
        else if (key == "left")
          left = v;
        else
          fail("grid takes top=Y and left=X, not '" + words[i] + "'");
      }
    } else if (what == "wall") {
      SourceWall wall;
      wall.line = lineNo;
      // The last element already holds the default thickness, which stays when the line gives no
      // sixth word.
      double v[5] = {0, 0, 0, 0, layout::kWallThickness};
      bool ok = words.size() == 5 || words.size() == 6;
      // The word count is checked before this loop, which keeps i - 1 within the five elements of
      // v.
      for (size_t i = 1; ok && i < words.size(); ++i) ok = readNumber(words[i], v[i - 1]);
      if (!ok) {
        fail("wall takes X1 Y1 X2 Y2 [THICKNESS]");
        continue;
      }
      wall.x1 = v[0];
      wall.y1 = v[1];
      wall.x2 = v[2];
      wall.y2 = v[3];
      wall.thickness = v[4];
      if (wall.thickness < 4 || std::hypot(wall.x2 - wall.x1, wall.y2 - wall.y1) < 4) {
        fail("a wall must be at least 4 px long and 4 px thick");
        continue;
      }
      level.walls.push_back(wall);
    } else if (what == "rope") {
      PendingRope p;
      p.rope.line = lineNo;
      // The count is tested first, so the words read after it exist.
      if (words.size() != 6 || words[3] != "from" || !readInt(words[1], p.row) ||
          !readInt(words[2], p.column) || !readNumber(words[4], p.rope.anchorX) ||
          !readNumber(words[5], p.rope.anchorY)) {
        fail("rope takes the ROW and COLUMN of its ball, then 'from X Y', the anchor");
        continue;
      }
      ropes.push_back(p);
    } else if (what == "box") {
      SourceBox box;
      box.line = lineNo;
      if (words.size() != 5 || (words[1] != "anyball" && words[1] != "removecolor") ||
          (words[2] != "at" && words[2] != "on")) {
        fail("box takes anyball|removecolor, then 'at X Y' or 'on ROW COLUMN'");
        continue;
      }
      box.kind = words[1];
      if (words[2] == "at") {
        if (!readNumber(words[3], box.x) || !readNumber(words[4], box.y)) {
          fail("box ... at takes the box centre X Y");
          continue;
        }
      } else {
        int r = 0, c = 0;
        if (!readInt(words[3], r) || !readInt(words[4], c)) {
          fail("box ... on takes the grid ROW and COLUMN of the ball it rests on");
          continue;
        }
        // The current size is the index this box gets from the push_back below, so this line must
        // stay ahead of it.
        boxesOnBalls.push_back({level.boxes.size(), r, c});
      }
      level.boxes.push_back(box);
    } else {
      fail("unknown line '" + what + "' (expected grid, wall, rope or box)");
    }
  }

  if (inGrid) diagnostics_.error(file, lineNo, "the grid is not closed with 'end'");
  if (!sawGrid) diagnostics_.error(file, 0, "the level has no grid");

  for (const PendingBoxOnBall& p : boxesOnBalls) {
    SourceBox& box = level.boxes[p.box];
    bool found = false;
    for (const SourceBall& b : level.balls) {
      if (b.row == p.row && b.column == p.column) {
        box.x = b.x;
        // The box's centre goes one ball radius plus half a box above the ball's centre, so its
        // bottom edge just touches the top of the ball.
        box.y = b.y - layout::kBallRadius - layout::kBoxSize / 2;
        found = true;
      }
    }
    if (!found)
      diagnostics_.error(file, box.line,
                         "no ball at row " + std::to_string(p.row) + " column " + std::to_string(p.column) +
                             " for the box to rest on");
  }

  // Each rope names its ball; every upper-case ball has exactly one rope.
  std::vector<int> ropesOf(level.balls.size(), 0);
  for (PendingRope& p : ropes) {
    bool found = false;
    for (size_t i = 0; i < level.balls.size(); ++i) {
      const SourceBall& b = level.balls[i];
      if (b.row != p.row || b.column != p.column) continue;
      found = true;
      if (!b.roped) {
        diagnostics_.error(file, p.rope.line,
                           "the ball a rope holds is written in upper case in the grid (row " +
                               std::to_string(p.row) + " column " + std::to_string(p.column) + ")");
      } else if (++ropesOf[i] > 1) {
        diagnostics_.error(file, p.rope.line,
                           "a second rope for the ball at row " + std::to_string(p.row) + " column " +
                               std::to_string(p.column));
      } else {
        // The index stays valid because no ball is added after the reading loop. Ropes that fail a
        // test above are not added, so each rope in the level has a ball.
        p.rope.ball = i;
        level.ropes.push_back(p.rope);
      }
    }
    if (!found)
      diagnostics_.error(file, p.rope.line,
                         "no ball at row " + std::to_string(p.row) + " column " + std::to_string(p.column) +
                             " for the rope to hold");
  }
  for (size_t i = 0; i < level.balls.size(); ++i) {
    if (level.balls[i].roped && ropesOf[i] == 0)
      diagnostics_.error(file, level.balls[i].line,
                         "the ball at row " + std::to_string(level.balls[i].row) + " column " +
                             std::to_string(level.balls[i].column) +
                             " is marked for a rope but has no 'rope' line");
  }

  return level;
}
