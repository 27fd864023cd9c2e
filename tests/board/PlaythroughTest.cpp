// A small level played by many seeded shots: the board's bookkeeping must agree with itself
// after every shot, whatever the shots broke, dropped, froze or thawed.
#include <cmath>
#include <map>

#include "BoardFixture.hpp"
#include "board/BallType.hpp"
#include "board/BallsColors.hpp"
#include "platform/anim/Random.hpp"

using namespace fixture;

namespace {
constexpr std::uint32_t COLOURS[] = {RED, BLUE, GREEN, 0xF6D32D};

class Playthrough : public BoardTest, public ::testing::WithParamInterface<double> {};
}  // namespace

TEST_P(Playthrough, ColourCountsFollowTheBoardShotAfterShot) {
  const double temperature = GetParam();
  box(layout, "wall", 5, 400, 10, 800);
  box(layout, "wall", 579, 400, 10, 800);
  box(layout, "glue", 292, 60, 500, 20);
  // Odd rows are shifted by one radius and rows are 27.7 apart, so each ball touches its
  // neighbours in the rows above and below. The colour formula lets equal colours touch only in
  // pairs, between rows 1 and 2 or 3 and 4, so no group of three exists before the first shot.
  for (int row = 0; row < 6; ++row)
    for (int col = 0; col < 14; ++col)
      ball(layout, 80 + col * 32.0 + (row % 2 ? 16 : 0), 70 + R + row * 27.7,
           COLOURS[(row * 5 + col * 3) % 4]);
  make(temperature, 720);
  BallsColors pool(1);
  // The pool joins after load here; feed it what load announced.
  for (auto c : added) pool.addColorInstance(c);
  world->colorballAdded.add(&pool, &BallsColors::addColorInstance);
  world->colorballRemoved.add(&pool, &BallsColors::removeColorInstance);

  // A fixed seed gives the same shots on every run.
  rt::Random shots(11);
  for (int shot = 0; shot < 40 && !pool.isEmpty(); ++shot) {
    // Up to 0.8 radians to either side of straight up.
    const double angle = -M_PI / 2 + (shots.nextDouble() - 0.5) * 1.6;
    auto view =
        std::make_shared<BallView>(pool.getRandomColor(), world->ballDiameter(), world->ballScale(), false);
    view->setX(292);
    view->setY(760);
    world->shootBall(view, angle);
    run(1.2);
    std::map<std::uint32_t, std::size_t> held;
    for (auto& b : balls())
      if (b->isGlued() && !b->isFalling() && !BallType::isSpecial(b->color)) ++held[b->color];
    for (auto c : COLOURS) {
      // A colour no longer on the board reads as zero from the map, so it is compared as well.
      EXPECT_EQ(pool.countOf(c), held[c]) << "shot " << shot << " colour " << std::hex << c;
    }
    for (auto& b : balls()) {
      if (b->isFalling()) {
        EXPECT_FALSE(b->isGlued());
      }
    }
  }
  // Without this the counts could agree merely because nothing ever broke.
  EXPECT_GT(removed.size(), 10u) << "the shots broke groups and brought balls down";
}

INSTANTIATE_TEST_SUITE_P(Weather, Playthrough, ::testing::Values(0.0, -0.6, 0.6));
