/*
 * Runs level sources through the generator's stages: text is parsed into a LevelSource, checked
 * alone and as a set, and written out as clip library XML, which is parsed again to look at the
 * pieces. Parser and checkers report into a Diagnostics object that the caller owns, so most tests
 * judge a stage by the entries it left there: their line, their text and whether they are errors
 * or warnings. The helper load joins parsing and checking, and the checker runs only while no
 * error has been recorded. The rope geometry is also tested alone, and the last test takes the
 * game's real levels through all stages.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <pugixml.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "Diagnostics.hpp"
#include "LayoutWriter.hpp"
#include "LevelChecker.hpp"
#include "LevelParser.hpp"
#include "LevelSetChecker.hpp"
#include "RopeLayout.hpp"
#include "common/GameAssets.hpp"

namespace fs = std::filesystem;

namespace {

// Parses and checks one source the way the tool does.
LevelSource load(const std::string& text, Diagnostics& d, const std::string& name = "l1") {
  // Both stages write into the caller's Diagnostics. The check is skipped as soon as it holds an
  // error, including one from an earlier load into the same object, so the checker does not work
  // on a half-parsed level. The level is returned in either case, and callers look at d first.
  LevelParser parser(d);
  LevelSource level = parser.parse(name, name + ".lvl", text);
  if (!d.hasErrors()) LevelChecker(d).check(level);
  return level;
}

// Serves both as the text of a failed assertion and as the string in which expected messages are
// searched.
std::string allMessages(const Diagnostics& d) {
  std::ostringstream s;
  d.print(s);
  return s.str();
}

// A small level, clear of the pause button: a glue row, a row of balls, a star, a rope weight
// and a box on a wall.
const char* kGoodSource =
    "# a small good level\n"
    "grid\n"
    "|    # # # #\n"
    "|     r b * g\n"
    "|\n"
    "|\n"
    "|\n"
    "|\n"
    "|            Y\n"
    "|           g r\n"
    "end\n"
    "wall 300 400 400 400\n"
    "rope 6 12 from 228 50\n"
    "box anyball at 350 372\n";

}  // namespace

// One source that must be refused, with the line and the words its error has to contain.
struct RefusalCase {
  const char* what;
  const char* source;
  int line;             // line the refusal names (0: the file as a whole)
  const char* message;  // part of the message
};

class LevelRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(LevelRefusal, NamesTheFileAndLine) {
  const RefusalCase& c = GetParam();
  Diagnostics d;
  // Only the diagnostics matter here; the returned level is dropped.
  load(c.source, d);
  ASSERT_TRUE(d.hasErrors()) << c.what;
  bool found = false;
  // One fault may cause further errors, so it is enough that one entry matches in all respects.
  // Warnings do not count, and "l1.lvl" follows from load's default name.
  for (const Diagnostics::Entry& e : d.entries())
    found = found || (e.error && e.line == c.line && e.file == "l1.lvl" &&
                      e.message.find(c.message) != std::string::npos);
  EXPECT_TRUE(found) << c.what << "\n" << allMessages(d);
}

// Lines count from 1 with "grid" first, so row r of a grid stands on line r + 2. A cell is centred
// at x = left + 16 * column and y = top + row * kRowStep, with left 36 and top 58 when not given.
// Thus 'r' at row 1, column 1 lies at (52, 85.7), right on the beam at y 86 in the wall case. Row
// and column must be both even or both odd, which is why "|r" in row 1 is off the grid.
INSTANTIATE_TEST_SUITE_P(
    BadSources, LevelRefusal,
    ::testing::Values(
        RefusalCase{"unknown grid character", "grid\n|# #\n| r q\nend\n", 3, "unknown grid character 'q'"},
        RefusalCase{"cell off the hex grid", "grid\n|# #\n|r\nend\n", 3, "off the hex grid"},
        RefusalCase{"grid row without bar", "grid\n|# #\n r\nend\n", 3, "must start with '|'"},
        RefusalCase{"grid never closed", "grid\n|# #\n| r\n", 3, "not closed"},
        RefusalCase{"no grid", "wall 0 0 100 100\n", 0, "no grid"},
        RefusalCase{"unknown line", "grid\n|# #\n| r\nend\nbridge 1 2\n", 5, "unknown line 'bridge'"},
        RefusalCase{"wall missing numbers", "grid\n|# #\n| r\nend\nwall 1 2 3\n", 5, "wall takes"},
        RefusalCase{"stars but no ball", "grid\n|# #\n| *\nend\n", 1, "no ball"},
        RefusalCase{"ball hanging from nothing", "grid\n|# #\n| r\n|\n|\n|        b\nend\n", 6,
                    "hangs from nothing"},
        RefusalCase{"ball inside a wall", "grid\n|# #\n| r\nend\nwall 40 86 120 86\n", 3,
                    "overlaps the wall of line 5"},
        RefusalCase{"ball under the ceiling", "grid top=40\n|r\nend\n", 2, "outside the screen"},
        RefusalCase{"upper-case ball without rope", "grid\n|# #\n| R\nend\n", 3, "has no 'rope' line"},
        RefusalCase{"rope for a lower-case ball", "grid\n|# #\n| r\nend\nrope 1 1 from 52 20\n", 5,
                    "upper case"},
        RefusalCase{"rope for a missing ball",
                    "grid\n|# #\n| R\nend\nrope 1 1 from 52 20\nrope 4 4 from 9 9\n", 6,
                    "no ball at row 4 column 4"},
        RefusalCase{"second rope for one ball",
                    "grid\n|# #\n| R\nend\nrope 1 1 from 52 20\nrope 1 1 from 60 20\n", 6, "a second rope"},
        RefusalCase{"rope anchored below its ball", "grid\n|# #\n| R\nend\nrope 1 1 from 52 300\n", 5,
                    "hang from above"},
        RefusalCase{"rope too short", "grid\n|\n| R\nend\nrope 1 1 from 52 50\n", 5, "too short"},
        RefusalCase{"rope anchored far to the side", "grid left=100\n|# #\n| R\nend\nrope 1 1 from 1e9 50\n",
                    5, "the rope's anchor (1e+09, 50) lies more than 200 px off the stage"},
        RefusalCase{"rope anchored far above", "grid left=100\n|# #\n| R\nend\nrope 1 1 from 132 -1e7\n", 5,
                    "the rope's anchor (132, -1e+07) lies more than 200 px off the stage"},
        RefusalCase{"rope anchored at nan", "grid left=100\n|# #\n| R\nend\nrope 1 1 from nan 50\n", 5,
                    "rope takes"},
        RefusalCase{"rope anchored at infinity", "grid left=100\n|# #\n| R\nend\nrope 1 1 from 132 -inf\n", 5,
                    "rope takes"},
        RefusalCase{"rope to a ball far below",
                    "grid top=1e9 left=100\n|# #\n| R\nend\nrope 1 1 from 132 50\n", 5,
                    "too long: its twine would need more than 64 sections"},
        RefusalCase{"wall far off the stage", "grid left=100\n|# #\n| r\nend\nwall -1e300 400 1e300 400\n", 5,
                    "the wall's end (-1e+300, 400) lies more than 200 px off the stage"},
        RefusalCase{"box on a missing ball", "grid\n|# #\n| r\nend\nbox anyball on 5 5\n", 5,
                    "no ball at row 5"},
        RefusalCase{"box of an unknown kind", "grid\n|# #\n| r\nend\nbox candy at 1 2\n", 5, "box takes"},
        RefusalCase{"box in the air", "grid\n|# #\n| r\nend\nbox removecolor at 292 400\n", 5,
                    "rests on nothing"},
        RefusalCase{"box over a ball", "grid\n|# #\n| r\nend\nbox anyball at 52 90\n", 5, "overlaps"},
        // The gauge's left edge lies at layout x 472: a ball at x 460 reaches into it by 4 px.
        RefusalCase{"ball under the gauge", "grid left=444\n|# #\n| r\nend\n", 3, "under the pressure gauge"},
        // Row 0 lies above the gauge's valve, under its steam.
        RefusalCase{"star under the gauge's steam", "grid left=508\n|* #\n| r\nend\n", 2,
                    "star '*' at row 0 column 0 lies under the pressure gauge"},
        // The counter plate ends at layout y 207; this ball's top is at 180.
        RefusalCase{"ball under the ball counter", "grid left=516 top=169\n|#\n| g\nend\n", 3,
                    "under the pressure gauge"},
        RefusalCase{"ball under the pause button", "grid\n|# #\n| r\nend\n", 3, "under the pause button"},
        // The thermometer spans layout y 241-489 down the left side; this ball sits at y 280.
        RefusalCase{"ball under the thermometer", "grid top=252\n|# #\n| r\nend\n", 3,
                    "ball 'r' at row 1 column 1 lies under the thermometer"},
        RefusalCase{"box under the gauge", "grid left=420\n|# #\n| r\nend\nbox anyball at 470 120\n", 5,
                    "anyball box lies under the pressure gauge"}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) {
      // GoogleTest accepts only letters, digits and underscores here, so "rope too short" becomes
      // rope_too_short. The results must stay distinct, so two cases may not share a description.
      // The cast to unsigned char is needed because isalnum is undefined for negative values.
      std::string n;
      for (const char* p = info.param.what; *p; ++p)
        n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
      return n;
    });

TEST(LevelChecker, RefusesABallInTheFreeBandAboveTheBottomLine) {
  // Rows down to 19 keep 150 px above the bottom line; row 20 does not. The column stands
  // right of the thermometer.
  std::string rows = "grid left=100\n|    #\n";
  // Odd rows use column 5 and even rows column 4, so each ball touches the one above and the chain
  // hangs from the glue point in row 0. Otherwise the balls would be refused for hanging from
  // nothing.
  for (int r = 1; r <= 20; ++r) rows += r % 2 ? "|     r\n" : "|    r\n";
  Diagnostics tooLow;
  load(rows + "end\n", tooLow);
  // Exactly one error, so row 19 just passes. Row 20 lies at about y 612 and row 19 at about 584.
  ASSERT_EQ(tooLow.errorCount(), 1u) << allMessages(tooLow);
  EXPECT_EQ(tooLow.entries()[0].line, 22);
  EXPECT_NE(tooLow.entries()[0].message.find("150 px over the bottom line"), std::string::npos);

  std::string ok = "grid left=100\n|    #\n";
  for (int r = 1; r <= 19; ++r) ok += r % 2 ? "|     r\n" : "|    r\n";
  Diagnostics fine;
  load(ok + "end\n", fine);
  EXPECT_FALSE(fine.hasErrors()) << allMessages(fine);
}

TEST(LevelChecker, KeepsTheCellsNextToTheGaugeAndThePauseButton) {
  // The nearest balls the player still sees in full: left of the gauge, under its counter
  // plate, right of and under the pause button.
  for (const char* source : {"grid left=436\n|# #\n| r\nend\n", "grid left=516 top=197\n|#\n| g\nend\n",
                             "grid\n|  # #\n|   r\nend\n", "grid top=113\n|  #\n| r\nend\n"}) {
    // The margins are small. With left 436 the ball is centred at x 452 and ends at 468, 4 pixels
    // short of the gauge at 472. With top 197 its upper edge is at about 208.7, just below the
    // counter plate's end at 207.
    Diagnostics d;
    load(source, d);
    EXPECT_FALSE(d.hasErrors()) << source << "\n" << allMessages(d);
  }
}

TEST(LevelChecker, AdmitsAnchorsAndWallEndsUpTo200PxOffTheStage) {
  // The stage is x 0-584, y 35-888; the ball hangs at (216, 427.7), clear of the walls.
  struct Case {
    // The limits are x -200 to 784 and y -165 to 1088, the stage's edges moved out by 200. A point
    // exactly on a limit is admitted; half a pixel beyond is refused. For a wall each end is
    // judged by itself, as the last case shows with only its second end too low.
    const char* line;
    bool refused;
  } cases[] = {
      {"rope 1 1 from -200 -165", false},
      {"rope 1 1 from 784 -165", false},
      {"rope 1 1 from -200.5 100", true},
      {"rope 1 1 from 784.5 100", true},
      {"rope 1 1 from 216 -165.5", true},
      {"rope 1 1 from 216 50\nwall -200 500 100 500", false},
      {"rope 1 1 from 216 50\nwall -201 500 100 500", true},
      {"rope 1 1 from 216 50\nwall 300 1088 400 1088", false},
      {"rope 1 1 from 216 50\nwall 300 600 300 1089", true},
  };
  for (const Case& c : cases) {
    Diagnostics d;
    // The grid is the same in all cases, so the outcome depends only on the appended line. The
    // wall cases carry a valid rope too, because an upper-case ball without one is an error.
    load(std::string("grid top=400 left=200\n|\n| R\nend\n") + c.line + "\n", d);
    EXPECT_EQ(d.hasErrors(), c.refused) << c.line << "\n" << allMessages(d);
    if (c.refused) {
      // A single error shows that the far point is not also reported under some other rule.
      ASSERT_EQ(d.errorCount(), 1u) << allMessages(d);
      EXPECT_NE(d.entries().back().message.find("more than 200 px off the stage"), std::string::npos)
          << allMessages(d);
    }
  }
}

TEST(LevelChecker, WarnsOfAGluePointThatHoldsNothingAndARopeThroughBalls) {
  Diagnostics d;
  // The glue points stand in columns 0, 2, 4, 6 and 10, and no ball is next to the last. The rope
  // drops straight down at x 180 to the ball in row 3, column 5, and so crosses the 'b' in row 1
  // of the same column.
  load("grid left=100\n|# # # #   #\n| r b b\n|\n|     G\nend\nrope 3 5 from 180 20\n", d);
  // Both findings are warnings, so the level still counts as good and could be written.
  EXPECT_FALSE(d.hasErrors()) << allMessages(d);
  std::string all = allMessages(d);
  EXPECT_NE(all.find("l1.lvl:2: warning: the glue point at row 0 column 10 holds no ball"), std::string::npos)
      << all;
  EXPECT_NE(all.find("runs through ball 'b'"), std::string::npos) << all;
}

TEST(LayoutWriter, WritesThePiecesInTheOrderTheBoardNeeds) {
  Diagnostics d;
  LevelSource level = load(kGoodSource, d);
  // Looks at all entries, not just errors: the sample level must not even cause a warning.
  ASSERT_EQ(d.entries().size(), 0u) << allMessages(d);

  pugi::xml_document doc;
  // Parsing the written text again checks that it is well-formed XML and lets the test look at the
  // structure instead of the exact formatting.
  ASSERT_TRUE(doc.load_string(LayoutWriter::write({level}).c_str()));
  pugi::xml_node clip = doc.child("library").find_child_by_attribute("clip", "class", "LevelsClip");
  ASSERT_TRUE(clip);
  EXPECT_STREQ(clip.child("label").attribute("name").value(), "l1");
  EXPECT_EQ(clip.child("label").attribute("frame").as_int(), 1);
  EXPECT_EQ(clip.child("stop").attribute("frame").as_int(), 1);

  std::vector<std::string> names;
  std::vector<pugi::xml_node> places, drawings;
  for (pugi::xml_node p : clip.child("layer").child("key").children("place")) {
    const std::string name = p.attribute("name").value();
    if (name.empty()) {
      // The board hides its walls and glue points: their drawings come first, unnamed.
      EXPECT_TRUE(places.empty()) << "an unnamed drawing after the named pieces";
      drawings.push_back(p);
      continue;
    }
    names.push_back(name);
    places.push_back(p);
  }
  // Walls come first, then glue points, then the grid's pieces row by row, then ropes, then boxes.
  // The source has one wall line but four walls are written; its own wall is the fourth, at index
  // 3. The star stands between balls because it stands there in its row.
  std::vector<std::string> expected = {"wall", "wall", "wall", "wall", "glue",   "glue",
                                       "glue", "glue", "ball", "ball", "star",   "ball",
                                       "ball", "ball", "ball", "rope", "anyball"};
  EXPECT_EQ(names, expected);
  // One drawing for each of the four walls and four glue points.
  ASSERT_EQ(drawings.size(), 8u);
  // The drawings follow the same order as the named pieces, so index i pairs each drawing with the
  // piece it stands for. If the two drifted apart, the player would see a wall where the board has
  // none.
  for (size_t i = 0; i < drawings.size(); ++i) {
    EXPECT_STREQ(drawings[i].attribute("class").value(), places[i].attribute("class").value());
    EXPECT_DOUBLE_EQ(drawings[i].attribute("x").as_double(), places[i].attribute("x").as_double());
    EXPECT_DOUBLE_EQ(drawings[i].attribute("y").as_double(), places[i].attribute("y").as_double());
    EXPECT_STREQ(drawings[i].attribute("rotation").value(), places[i].attribute("rotation").value());
  }

  // Every ball carries its colour as a full tint; the roped ball is the one under the rope.
  std::vector<std::string> tints;
  // Collected in reading order: r, b, g, Y, g, r. The upper-case letter marks a ball on a rope and
  // gets the same kind of tint as the others.
  for (pugi::xml_node p : places)
    if (std::string(p.attribute("name").value()) == "ball") tints.push_back(p.attribute("tint").value());
  EXPECT_EQ(tints,
            (std::vector<std::string>{"#E8412C", "#2F7CE0", "#3FB34F", "#F6D32D", "#3FB34F", "#E8412C"}));
  EXPECT_STREQ(places[8].attribute("class").value(), "LayoutBall");
  // Index 8 is the first piece after four walls and four glue points, the 'r' at row 1, column 5:
  // x = 36 + 5 * 16 = 116, y = 58 + 27.71.
  EXPECT_DOUBLE_EQ(places[8].attribute("x").as_double(), 116);
  EXPECT_NEAR(places[8].attribute("y").as_double(), 85.71, 0.001);

  // The wall is the 100 x 20 beam scaled to 100 x 16, a hair over so whole pixels keep it.
  pugi::xml_node wall = places[3];
  // The beam is placed by its middle, halfway between the ends at 300 and 400.
  EXPECT_DOUBLE_EQ(wall.attribute("x").as_double(), 350);
  // Casting cuts the fraction off just as the board does, so a scale a hair too small would give
  // 99 here.
  EXPECT_EQ(static_cast<int>(100 * wall.attribute("scaleX").as_double()), 100);
  EXPECT_EQ(static_cast<int>(20 * wall.attribute("scaleY").as_double()), 16);

  // The box on the wall: its centre at y 372 plus half its height, 20, gives 392, the upper edge
  // of a 16-thick wall at y 400. This is why the checker accepts it as resting on something.
  EXPECT_STREQ(places[16].attribute("class").value(), "LayoutAnyballBox");

  // The rope clip: the hook first, twine, the cap last, which reaches its ball.
  std::string ropeClass = places[15].attribute("class").value();
  // A rope is a clip of its own in the library, named after its level and a number, and the level
  // frame only places it. The name has to be unique across levels.
  EXPECT_EQ(ropeClass, "LevelsRope_l1_1");
  pugi::xml_node rope = doc.child("library").find_child_by_attribute("clip", "class", ropeClass.c_str());
  ASSERT_TRUE(rope);
  std::vector<std::string> sections;
  pugi::xml_node last;
  for (pugi::xml_node s : rope.children("place")) {
    sections.push_back(s.attribute("class").value());
    last = s;
  }
  // Hook, at least one twine section and cap.
  ASSERT_GE(sections.size(), 3u);
  EXPECT_EQ(sections.front(), "LayoutRopeTop");
  EXPECT_EQ(sections.back(), "LayoutRopeEnd");
  for (size_t i = 1; i + 1 < sections.size(); ++i) EXPECT_EQ(sections[i], "LayoutRopeSection");
  // The cap's position is relative to the rope clip, so the clip's own y is added. The ball in row
  // 6 lies at about y 224.3, and the rope must end 16 pixels, one ball radius, above its centre.
  double endY = places[15].attribute("y").as_double() + last.attribute("y").as_double();
  double ballY = 58 + 6 * layout::kRowStep;
  EXPECT_NEAR(ballY - endY, 16, 0.01);
}

TEST(LevelParser, PutsABoxOnTheBallItRestsOn) {
  Diagnostics d;
  // The ball is at row 2, column 6, and is held by the two glue points below it in row 3, so no
  // other line is needed to make the level valid.
  LevelSource level = load("grid\n|\n|\n|      b\n|     # #\nend\nbox removecolor on 2 6\n", d);
  ASSERT_EQ(d.entries().size(), 0u) << allMessages(d);
  ASSERT_EQ(level.boxes.size(), 1u);
  EXPECT_DOUBLE_EQ(level.boxes[0].x, level.balls[0].x);
  // The box's centre lies one ball radius (16) and half a box (20) above the ball's centre, so the
  // two just touch.
  EXPECT_DOUBLE_EQ(level.boxes[0].y, level.balls[0].y - 16 - 20);
}

TEST(LayoutWriter, OrdersFramesByLevelNumber) {
  Diagnostics d;
  std::vector<LevelSource> levels;
  // The order is mixed on purpose. Sorting by text would put l10 before l2, so the numbers have to
  // be compared as numbers. The other name, b1, comes after all the l levels.
  for (const char* name : {"l10", "l2", "l1", "b1"}) levels.push_back(load("grid\n|#\n| r\nend\n", d, name));
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(LayoutWriter::write(levels).c_str()));
  std::vector<std::string> labels;
  for (pugi::xml_node l : doc.child("library").child("clip").children("label"))
    labels.push_back(std::string(l.attribute("name").value()) + "@" + l.attribute("frame").value());
  // Frames are numbered by place in the sorted list, without gaps, so l10 lands on frame 3 here.
  // The label, not the frame number, identifies a level.
  EXPECT_EQ(labels, (std::vector<std::string>{"l1@1", "l2@2", "l10@3", "b1@4"}));
}

TEST(RopeLayout, EndFindsTheBallAsTheBoardsQueryDoes) {
  RopeLayout rope(100, 50, 100, 250, 16);
  ASSERT_TRUE(rope.fits());
  // The end lies one ball radius above the ball's centre: 250 - 16 = 234.
  EXPECT_DOUBLE_EQ(rope.endY(), 234);
  // Offsets of a ball's centre from the rope's end. (0, 16) is a ball hanging exactly where it
  // should. The tested limits are 16 sideways and -13 to 22 vertically; each limit itself still
  // counts and half a pixel beyond does not.
  struct Probe {
    double dx, dy;
    bool found;
  } probes[] = {{0, 16, true},     {16, 16, true}, {16.5, 16, false}, {0, -13, true},
                {0, -13.5, false}, {0, 22, true},  {0, 22.5, false}};
  for (const Probe& p : probes)
    EXPECT_EQ(rope.endReaches(100 + p.dx, rope.endY() + p.dy, 16), p.found) << p.dx << "," << p.dy;

  // A slanted rope still puts its cap on the ball's top, along the rope.
  RopeLayout slanted(0, 0, 300, 400, 16);
  // The rope is 500 long (a 3-4-5 triangle), so its end lies 484 along it, at (290.4, 387.2).
  // Taking the radius off vertically instead would give the wrong distance.
  EXPECT_NEAR(std::hypot(300 - slanted.endX(), 400 - slanted.endY()), 16, 1e-9);
  EXPECT_TRUE(slanted.endReaches(300, 400, 16));
}

TEST(RopeLayout, LaysOutAtMost64TwineSections) {
  // A rope hanging straight down from (100, 0) to a ball at y = length: its twine is the
  // length less the ball's radius and half of hook and cap (29 px).
  struct Case {
    double length;
    RopeLayout::Fit fit;
    size_t sections;
  } cases[] = {{38, RopeLayout::Fit::kTooShort, 0},     {39, RopeLayout::Fit::kFits, 3},
               {1309, RopeLayout::Fit::kFits, 66},      {1309.5, RopeLayout::Fit::kTooLong, 0},
               {1e9, RopeLayout::Fit::kTooLong, 0},     {NAN, RopeLayout::Fit::kTooLong, 0},
               {INFINITY, RopeLayout::Fit::kTooLong, 0}};
  for (const Case& c : cases) {
    RopeLayout rope(100, 0, 100, c.length, 16);
    // NaN compares false with everything, so the fit has to be decided in a way that does not let
    // it pass as a length within the limits.
    EXPECT_EQ(rope.fit(), c.fit) << c.length;
    // A rope that does not fit has no sections at all, so the huge and infinite lengths build no
    // pieces.
    EXPECT_EQ(rope.sections().size(), c.sections) << c.length;
  }
}

TEST(LevelSetChecker, RefusesGapsTwinsAndABadLevelsDocument) {
  Diagnostics d;
  // Two identical layouts named l1 and l3 cause both findings at once, the gap at l2 and the twin.
  // The same Diagnostics collects loading and set check.
  std::vector<LevelSource> levels = {load("grid\n|#\n| r\nend\n", d, "l1"),
                                     load("grid\n|#\n| r\nend\n", d, "l3")};
  LevelSetChecker(d).checkSet(levels);
  std::string all = allMessages(d);
  EXPECT_NE(all.find("l2 is missing"), std::string::npos) << all;
  EXPECT_NE(all.find("level l3 is the same layout as l1"), std::string::npos) << all;

  // The content of one level element, and words from the error it must cause. Apart from the one
  // bad value each content is valid, so no case hides behind another's error.
  struct DocCase {
    const char* level;
    const char* message;
  } cases[] = {
      {"<balls><count>0</count><set>1</set><match>3</match></balls><weather><forecast><temperature>0</"
       "temperature>"
       "<percent>0</percent></forecast></weather><walkthrough>30s</walkthrough>",
       "balls/count"},
      {"<balls><count>9</count><set>1</set><match>3</match></balls><weather/><walkthrough>30s</walkthrough>",
       "at least one forecast"},
      {"<balls><count>9</count><set>1</set><match>3</match></balls><weather><forecast><temperature>-2</"
       "temperature>"
       "<percent>0</percent></forecast></weather><walkthrough>30s</walkthrough>",
       "between -1 and 1"},
      {"<balls><count>9</count><set>1</set><match>3</match></balls><gravity>0</gravity><weather><forecast>"
       "<temperature>0</temperature><percent>0</percent></forecast></weather><walkthrough>30s</walkthrough>",
       "gravity"},
      {"<balls><count>9</count><set>1</set><match>3</match></balls><weather><forecast><temperature>0</"
       "temperature>"
       "<percent>0</percent></forecast></weather><walkthrough>half a minute</walkthrough>",
       "walkthrough"},
      {"<balls><count>9</count><set>1</set><match>3</match></balls><gravity>nan</gravity><weather><forecast>"
       "<temperature>0</temperature><percent>0</percent></forecast></weather><walkthrough>30s</walkthrough>",
       "gravity"},
      {"<balls><count>9</count><set>1</set><match>3</match></balls><weather><forecast><temperature>nan</"
       "temperature><percent>0</percent></forecast></weather><walkthrough>30s</walkthrough>",
       "between -1 and 1"},
  };
  for (const DocCase& c : cases) {
    Diagnostics doc;
    std::string text = std::string("<levels>\n<level name=\"l1\">") + c.level + "</level>\n</levels>\n";
    // The set holds only l1, the one level the document describes, so no error about missing
    // levels mixes in.
    LevelSetChecker(doc).checkDocument("levels.xml", text, {levels[0]});
    // Exactly one error. For the two nan cases this also means that a value failing all
    // comparisons is refused and not taken as within range.
    ASSERT_EQ(doc.errorCount(), 1u) << c.message << "\n" << allMessages(doc);
    EXPECT_EQ(doc.entries()[0].line, 2);
    EXPECT_NE(doc.entries()[0].message.find(c.message), std::string::npos) << allMessages(doc);
  }

  Diagnostics missing;
  LevelSetChecker(missing).checkDocument("levels.xml", "<levels/>", {levels[0]});
  // The document and the set are compared with each other: a level with a source but no entry is
  // reported, even when the document is otherwise empty.
  EXPECT_NE(allMessages(missing).find("level l1 is missing from levels.xml"), std::string::npos);
}

TEST(ShippedLevels, EveryLevelGeneratesWithoutAWarning) {
  // The level sources sit by the levels document, found as the game finds it.
  const auto document = rt::AssetLocator::find("levels/levels.xml");
  ASSERT_TRUE(document) << gameassets::missing("levels/levels.xml");
  const fs::path dir = fs::path(*document).parent_path();
  Diagnostics d;
  std::vector<LevelSource> levels;
  // Directory order is unspecified, so neither the set check nor the writer may rely on it; the
  // check for l1 on the first frame at the end covers this.
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().extension() != ".lvl") continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    LevelParser parser(d);
    // The file's stem becomes the level's name, while the full path goes into the messages. All
    // files report into the same Diagnostics, so one bad level does not hide the findings of the
    // others.
    levels.push_back(parser.parse(entry.path().stem().string(), entry.path().string(), text.str()));
    // Unlike load, this checks each level whatever was reported before it.
    LevelChecker(d).check(levels.back());
  }
  LevelSetChecker set(d);
  // Gaps and twins can only be found once all sources are read, so this comes after the loop.
  set.checkSet(levels);
  std::ifstream doc(dir / "levels.xml");
  std::stringstream docText;
  docText << doc.rdbuf();
  set.checkDocument((dir / "levels.xml").string(), docText.str(), levels);

  // Warnings count as failures here too, and the message lists all of them with file and line.
  EXPECT_EQ(d.entries().size(), 0u) << allMessages(d);
  EXPECT_GE(levels.size(), 40u);
  pugi::xml_document out;
  ASSERT_TRUE(out.load_string(LayoutWriter::write(levels).c_str()));
  EXPECT_EQ(std::string(out.child("library")
                            .find_child_by_attribute("clip", "class", "LevelsClip")
                            .find_child_by_attribute("label", "frame", "1")
                            .attribute("name")
                            .value()),
            "l1");
}
