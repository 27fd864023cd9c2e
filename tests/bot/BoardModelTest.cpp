// What the bot foretells of a shot that comes to rest: which group it joins, what breaks, what
// falls with it, what a removecolor ball wipes out, and that a ripe star is picked.
#include <gtest/gtest.h>

#include "BoardModel.hpp"
#include "board/BallType.hpp"
#include "board/BoardFixture.hpp"

namespace {

using fixture::BLUE;
using fixture::GREEN;
using fixture::RED;

class BoardModelTest : public fixture::BoardTest {
 protected:
  // A red pair under a glue peg, a blue ball hanging from the right red only, a green pair under
  // a peg of its own and a star under a third peg.
  void SetUp() override {
    BoardTest::SetUp();
    fixture::box(layout, "glue", 200, 40, 60, 20);
    fixture::ball(layout, 184, 66, RED);
    fixture::ball(layout, 216, 66, RED);
    fixture::ball(layout, 232, 93.7, BLUE);
    fixture::box(layout, "glue", 400, 40, 60, 20);
    fixture::ball(layout, 384, 66, GREEN);
    fixture::ball(layout, 416, 66, GREEN);
    fixture::box(layout, "glue", 520, 40, 30, 20);
    fixture::star(layout, 520, 66);
    make();
  }
  Body* at(double x, double y) const { return ballAt(x, y).get(); }
};

TEST_F(BoardModelTest, ForetellsTheShot) {
  const struct {
    const char* what;
    std::uint32_t color;
    b2Vec2 rest;
    double touchX, touchY;
    bool breaks;
    int removed, fallen, groupSize;
  } cases[] = {
      // Red under the left red: the pair and the shot break, the blue hanging from them falls.
      {"red joins the red pair", RED, {184, 94}, 184, 66, true, 3, 1, 3},
      // Blue under the blue: a group of two, nothing breaks.
      {"blue makes a pair", BLUE, {232, 122}, 232, 93.7, false, 0, 0, 2},
      // Green under the lone blue: no group of its colour near.
      {"green sticks alone", GREEN, {248, 122}, 232, 93.7, false, 0, 0, 1},
      // Green under the green pair: breaks, nothing hangs from it.
      {"green breaks its pair", GREEN, {400, 94}, 384, 66, true, 2, 0, 3},
      // An anyball joins whatever it touches.
      {"anyball breaks the reds", BallType::ANYBALL, {184, 94}, 184, 66, true, 3, 1, 3},
      // A removecolor ball wipes out the colour it hits, and the blue falls with the reds.
      {"removecolor wipes the reds", BallType::REMOVECOLOR, {170, 94}, 184, 66, true, 3, 1, 1},
  };
  const BoardModel model(*world);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ShotOutcome out = model.outcome(c.color, c.rest, {at(c.touchX, c.touchY)});
    EXPECT_EQ(out.breaks, c.breaks);
    EXPECT_EQ(out.removed, c.removed);
    EXPECT_EQ(out.fallen, c.fallen);
    EXPECT_EQ(out.groupSize, c.groupSize);
    EXPECT_EQ(out.stays, !c.breaks);
  }
}

// The foretold break is what the board does: the same balls come loose.
TEST_F(BoardModelTest, BreakMatchesTheBoard) {
  const BoardModel model(*world);
  const ShotOutcome out = model.outcome(RED, {184, 94}, {at(184, 66)});
  shoot(RED, 184, 400, -std::numbers::pi / 2);
  run(2);
  // The shot's own colour signal comes on top of the board's balls.
  EXPECT_EQ(static_cast<int>(removed.size()), out.removed + 1);
}

// A star glued for a second is picked by the fresh ball that touches it: it comes loose and the
// launcher gets two balls; a star just made is not ripe yet.
TEST_F(BoardModelTest, RipeStarIsPicked) {
  const ShotOutcome early = BoardModel(*world).outcome(RED, {520, 94}, {at(520, 66)});
  EXPECT_FALSE(early.starPicked);
  run(1.2);
  const ShotOutcome ripe = BoardModel(*world).outcome(RED, {520, 94}, {at(520, 66)});
  EXPECT_TRUE(ripe.starPicked);
  EXPECT_EQ(ripe.reward, 2);
}

}  // namespace
