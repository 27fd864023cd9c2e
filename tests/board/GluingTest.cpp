/*
 * Checks how balls stick to glue boxes and to each other, and how they come loose. Each test puts
 * pieces into a layout, builds the world from it with make(), then usually fires a shot and steps
 * the frames while signal handlers record what happened. A ball glued into a group of three
 * schedules a break; when the delay ends the group falls, and whatever hung only from it follows.
 * Positions are in pixels, with y growing downwards and a ball radius of 16.
 */
#include <cmath>

#include "BoardFixture.hpp"
#include "board/BallType.hpp"
#include "board/Box.hpp"
#include "board/ComboType.hpp"

using namespace fixture;

class Gluing : public BoardTest {};

TEST_F(Gluing, LayoutBallsGlueWithinReachAtLoad) {
  struct Case {
    double radii;
    bool glued;
  };
  // Touching balls are 2 radii apart. At 2.2 the centres are 35.2 pixels apart and the gap is 3.2,
  // within reach; at 2.4 the gap is 6.4, too wide.
  for (const Case c : {Case{2.2, true}, Case{2.4, false}}) {
    layout = std::make_shared<rt::MovieClip>();
    ball(layout, 100, 100, RED);
    ball(layout, 100 + c.radii * R, 100, BLUE);
    make();
    auto bs = balls();
    ASSERT_EQ(bs.size(), 2u);
    EXPECT_EQ(bs[0]->jointExists(*bs[1]), c.glued) << c.radii << " radii";
    EXPECT_EQ(bs[1]->isGlued(), c.glued);
    world->destroy();
    world.reset();
  }
}

TEST_F(Gluing, GluePointHoldsOnlyTheBallsAfterIt) {
  // A glue box first, then a ball touching it; then a ball, then a glue box touching it.
  box(layout, "glue", 100, 100, 20, 20);
  // The centre is at 126: the box centre 100, plus its half height 10, plus the radius 16, so the
  // ball just touches the glue. Both pairs have this geometry and differ only in the order of
  // their children.
  ball(layout, 100, 100 + 10 + R, RED);
  ball(layout, 300, 100 + 10 + R, RED);
  box(layout, "glue", 300, 100, 20, 20);
  make();
  auto early = ballAt(100, 126);
  auto late = ballAt(300, 126);
  ASSERT_TRUE(early && late);
  EXPECT_TRUE(early->isGlued());
  EXPECT_FALSE(late->isGlued());
  EXPECT_EQ(late->_obj->GetJointList(), nullptr);
}

TEST_F(Gluing, ThawedBallHangsFromItsSpring) {
  box(layout, "glue", 200, 100, 20, 20);
  ball(layout, 200, 100 + 10 + R, RED);
  make(1.0);  // warm: the whole field thaws at once
  auto b = balls().at(0);
  ASSERT_FALSE(b->isFrozen());
  const double y0 = b->y();
  run(3.0);
  EXPECT_TRUE(b->isGlued());
  EXPECT_FALSE(b->isFalling());
  EXPECT_LT(std::abs(b->y() - y0), R) << "the spring holds the ball near where it hung";
  EXPECT_LT(std::abs(b->_obj->GetLinearVelocity().y), 0.5f);
}

TEST_F(Gluing, ShotBreaksAFullGroupAfterTheBreakDelay) {
  box(layout, "glue", 200, 60, 100, 20);
  ball(layout, 184, 70 + R, RED);
  ball(layout, 216, 70 + R, RED);
  make();
  SoundLog sounds;
  std::vector<std::pair<std::string, std::uint32_t>> reports;
  double attachedAt = -1, brokeAt = -1, t = 0;
  auto shot = shoot(RED, 184, 300, -M_PI / 2);
  shot->attached.add([&](Ball*, Body*) {
    // Only the first signal is timed. Both handlers read t before the current frame is added to
    // it, so the offset cancels in the difference.
    if (attachedAt < 0) attachedAt = t;
  });
  shot->groupUnglued.add([&](std::string kind, std::uint32_t n) {
    reports.emplace_back(kind, n);
    if (brokeAt < 0) brokeAt = t;
  });
  for (int i = 0; i < 70 && brokeAt < 0; ++i) {
    frame();
    t += 1.0 / 35;
  }
  ASSERT_GE(attachedAt, 0) << "the shot glued";
  ASSERT_GE(brokeAt, 0) << "the group broke";
  // The timer can only run out on a frame, hence the tolerance of one frame.
  EXPECT_NEAR(brokeAt - attachedAt, Ball::BREAK_DELAY, 1.0 / 35 + 1e-9);
  ASSERT_FALSE(reports.empty());
  // The two layout reds and the shot make three.
  EXPECT_EQ(reports[0], std::make_pair(std::string("MULTI"), 3u));
  EXPECT_EQ(sounds.count("ball.hit"), 1);
  EXPECT_EQ(sounds.count("break"), 1);
  for (auto& b : balls()) EXPECT_TRUE(b->isFalling());
  EXPECT_EQ(removed.size(), 3u);
}

TEST_F(Gluing, GroupWhoseSchedulingBallCameLooseDoesNotBreak) {
  box(layout, "glue", 200, 60, 100, 20);
  ball(layout, 184, 70 + R, RED);
  ball(layout, 216, 70 + R, RED);
  make();
  auto shot = shoot(RED, 200, 300, -M_PI / 2);
  int breaks = 0;
  shot->groupUnglued.add([&](std::string, std::uint32_t) { ++breaks; });
  for (int i = 0; i < 70 && !shot->breakTimer(); ++i) frame();
  ASSERT_TRUE(shot->breakTimer()) << "the break was scheduled";
  // The timer belongs to the shot that completed the group. Once that ball is loose the break is
  // dropped, and the two reds stay on the glue.
  shot->unglue();
  run(1.0);
  EXPECT_EQ(breaks, 0);
  EXPECT_TRUE(ballAt(184, 86) && ballAt(184, 86)->isGlued());
}

TEST_F(Gluing, ClusterHeldThroughOneBallFallsWholeAndCounts) {
  // Glue - red A; red B beside A (not touching the glue); three blues hang under A in a chain.
  box(layout, "glue", 200, 60, 20, 20);
  ball(layout, 200, 70 + R, RED);       // A, on the glue
  ball(layout, 232, 70 + R, RED);       // B, glued to A only
  ball(layout, 200, 70 + 3 * R, BLUE);  // under A
  ball(layout, 200, 70 + 5 * R, BLUE);
  ball(layout, 200, 70 + 7 * R, BLUE);
  make();
  // At x 240 the shot passes 8 pixels clear of the blue column (40 between centres, less two
  // radii) and meets B at 232.
  auto shot = shoot(RED, 240, 300, -M_PI / 2);
  std::vector<std::pair<std::string, std::uint32_t>> reports;
  shot->groupUnglued.add([&](std::string kind, std::uint32_t n) { reports.emplace_back(kind, n); });
  run(1.5);
  ASSERT_GE(reports.size(), 2u);
  // The group itself, A, B and the shot, is reported first; the blues lost their only hold with A
  // and are counted apart as extras.
  EXPECT_EQ(reports[0], std::make_pair(std::string("MULTI"), 3u));
  EXPECT_EQ(reports[1], std::make_pair(std::string("EXTRA"), 3u));
  for (auto& b : balls()) EXPECT_TRUE(b->isFalling());
  EXPECT_EQ(Ball::ballsDestroyed, 6u);
  // The world's reward: three extra balls give one.
  EXPECT_NE(std::find(combos.begin(), combos.end(), std::make_pair(std::string("EXTRA"), 1u)), combos.end());
}

TEST_F(Gluing, FastShotIsBrakedWhenItGlues) {
  struct Case {
    double speed;
    bool braked;
  };
  for (const Case c : {Case{30, true}, Case{18, false}}) {
    layout = std::make_shared<rt::MovieClip>();
    // A layout with no ball builds nothing, so one is placed far from the shot's path.
    ball(layout, 500, 500, RED);
    box(layout, "glue", 200, 100, 60, 20);
    make();
    auto shot = shoot(BLUE, 200, 300, -M_PI / 2);
    shot->impulse(-M_PI / 2, c.speed);
    float dampingAtGlue = 0;
    // The damping is read inside the signal because the brake is already off again by the time the
    // run below ends.
    shot->attached.add([&](Ball* b, Body*) { dampingAtGlue = b->_obj->GetLinearDamping(); });
    for (int i = 0; i < 40 && !shot->isGlued(); ++i) frame(BallWorld::PHYSICS_STEP);
    ASSERT_TRUE(shot->isGlued()) << c.speed;
    EXPECT_EQ(dampingAtGlue > 1, c.braked) << c.speed;
    run(1.0);
    EXPECT_FLOAT_EQ(shot->_obj->GetLinearDamping(), 0.3f) << "the brake comes off below 15 m/s";
    world->destroy();
    world.reset();
  }
}

TEST_F(Gluing, AnyballJoinsTwoColoursIntoOneGroup) {
  box(layout, "glue", 200, 60, 20, 20);
  ball(layout, 200, 70 + R, RED);
  ball(layout, 232, 70 + R, BallType::ANYBALL);
  make();
  auto red = ballAt(200, 86);
  auto any = ballAt(232, 86);
  ASSERT_EQ(red->group(), any->group()) << "the anyball joined the red group at load";
  EXPECT_EQ(red->neighbourList().size(), 1u) << "an anyball is everyone's neighbour";
  // The shot meets the anyball at 232 and not the red, so blue and red can only be joined through
  // the anyball.
  auto shot = shoot(BLUE, 240, 300, -M_PI / 2);
  std::vector<std::pair<std::string, std::uint32_t>> reports;
  shot->groupUnglued.add([&](std::string kind, std::uint32_t n) { reports.emplace_back(kind, n); });
  run(1.0);
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports[0], std::make_pair(std::string("MULTI"), 3u));
  EXPECT_TRUE(red->isFalling() && any->isFalling() && shot->isFalling());
  // The anyball falls with the others but is not announced as a removed colour.
  EXPECT_EQ(removed, (std::vector<std::uint32_t>{RED, BLUE}));
}
