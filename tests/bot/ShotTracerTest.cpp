// The bot's foresight against the board itself: a shot followed through the still copy of the
// board touches first what the real shot sticks to, straight or off the walls, and the planner
// finds a bank shot round a wall that shields its target.
#include <gtest/gtest.h>

#include <numbers>

#include "ShotPlanner.hpp"
#include "ShotTracer.hpp"
#include "board/BoardFixture.hpp"

namespace {

const b2Vec2 LAUNCHER(292, 800);
constexpr double SPEED = BallWorld::SHOT_SPEED;

double rad(int degrees) { return degrees * std::numbers::pi / 180; }

// The play field: side walls, a glue beam under the ceiling and balls scattered at different
// heights, some hanging from the beam and some from small glue pegs.
void field(const std::shared_ptr<rt::MovieClip>& layout) {
  fixture::box(layout, "wall", 10, 426, 20, 853);
  fixture::box(layout, "wall", 574, 426, 20, 853);
  fixture::box(layout, "glue", 292, 40, 540, 20);
  const struct {
    double x, y;
    std::uint32_t color;
  } balls[] = {{60, 66, fixture::RED},  {140, 66, fixture::BLUE}, {250, 66, fixture::GREEN},
               {380, 66, fixture::RED}, {500, 66, fixture::BLUE}, {540, 66, fixture::GREEN}};
  for (const auto& b : balls) fixture::ball(layout, b.x, b.y, b.color);
  fixture::box(layout, "glue", 200, 300, 30, 20);
  fixture::ball(layout, 200, 326, fixture::RED);
  fixture::box(layout, "glue", 430, 420, 30, 20);
  fixture::ball(layout, 430, 446, fixture::BLUE);
}

class ShotTracerTest : public fixture::BoardTest {};

// For a spread of directions, straight and steep enough to bank off a side wall: the body the
// trace touches first is the body the real shot sticks to, and it sticks where the trace said.
TEST_F(ShotTracerTest, FirstTouchIsWhereTheRealShotSticks) {
  int banks = 0;
  for (int degrees : {-143, -135, -128, -118, -104, -97, -90, -83, -76, -66, -55, -45, -37}) {
    SCOPED_TRACE(degrees);
    layout = std::make_shared<rt::MovieClip>();
    field(layout);
    make();
    const ShotTracer tracer(*world);
    const ShotTrace trace = tracer.trace(LAUNCHER, rad(degrees), SPEED, fixture::GREEN);
    ASSERT_TRUE(trace.stuck);
    ASSERT_FALSE(trace.touched.empty());
    banks += trace.bounces > 0;

    Body* stuckTo = nullptr;
    b2Vec2 at(0, 0);
    auto shot = shoot(fixture::GREEN, LAUNCHER.x, LAUNCHER.y, rad(degrees));
    shot->attached.add([&](Ball* b, Body* other) {
      if (stuckTo) return;
      stuckTo = other;
      at = b2Vec2(static_cast<float>(b->x()), static_cast<float>(b->y()));
    });
    for (int i = 0; i < 105 && !stuckTo; ++i) frame();
    ASSERT_NE(stuckTo, nullptr);
    EXPECT_EQ(stuckTo, trace.touched.front());
    EXPECT_NEAR(at.x, trace.rest.x, 4);
    EXPECT_NEAR(at.y, trace.rest.y, 4);
    world->destroy();
    world.reset();
  }
  EXPECT_GE(banks, 4);
}

// A shot that meets nothing that holds it (only a wall in a field without glue) is not stuck
// and leaves the field.
TEST_F(ShotTracerTest, ShotThatMeetsNothingFallsOut) {
  fixture::box(layout, "wall", 292, 200, 560, 20);
  fixture::ball(layout, 40, 100, fixture::RED);  // the level needs a ball; it lies out of the way
  make();
  const ShotTrace trace = ShotTracer(*world).trace(LAUNCHER, rad(-90), SPEED, fixture::RED);
  EXPECT_FALSE(trace.stuck);
  EXPECT_GE(trace.bounces, 1);
  EXPECT_GT(trace.path.back().y, 800);
}

// A beam shields a red pair from every straight shot: the planner banks off a wall to break it,
// and the real shot at the planned direction does.
TEST_F(ShotTracerTest, PlannerBanksRoundAShield) {
  fixture::box(layout, "wall", 10, 426, 20, 853);
  fixture::box(layout, "wall", 574, 426, 20, 853);
  fixture::box(layout, "glue", 292, 40, 120, 20);
  fixture::ball(layout, 276, 66, fixture::RED);
  fixture::ball(layout, 308, 66, fixture::RED);
  fixture::box(layout, "wall", 292, 300, 224, 16);  // the shield under them
  make();

  ShotPlanner planner(1, 0);
  const ShotPlan plan = planner.plan(*world, fixture::RED, LAUNCHER, SPEED, 755);
  EXPECT_TRUE(plan.outcome.breaks);
  EXPECT_EQ(plan.outcome.removed, 2);
  EXPECT_GE(plan.trace.bounces, 1);

  shoot(fixture::RED, LAUNCHER.x, LAUNCHER.y, rad(plan.degrees));
  run(1.5);
  EXPECT_EQ(removed, (std::vector<std::uint32_t>{fixture::RED, fixture::RED, fixture::RED}));
}

// The survey marks what no shot can fly to while the walls stand: a ball in a closed box of walls.
TEST_F(ShotTracerTest, SurveyFindsBallsBehindWalls) {
  fixture::box(layout, "wall", 10, 426, 20, 853);
  fixture::box(layout, "wall", 574, 426, 20, 853);
  fixture::box(layout, "glue", 292, 40, 540, 20);
  fixture::ball(layout, 292, 66, fixture::RED);
  fixture::ball(layout, 60, 66, fixture::BLUE);
  fixture::box(layout, "wall", 90, 110, 20, 120);  // the right side of the corner's box
  fixture::box(layout, "wall", 55, 160, 90, 16);   // its floor
  make();
  ShotPlanner planner(1, 0);
  planner.survey(*world, LAUNCHER, SPEED);
  ASSERT_EQ(planner.shieldedBalls().size(), 1u);
  EXPECT_EQ((*planner.shieldedBalls().begin())->color, fixture::BLUE);
}

}  // namespace
