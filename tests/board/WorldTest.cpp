/*
 * Runs a whole board through stepping, temperature, the below-line grace, combos, stars, shots and
 * boosters. Each test fills a layout, calls make to build the world from it, attaches listeners,
 * then advances time with frame or run and reads the signals. Much of the game logic waits for a
 * tick at the twelfth frame of 1/35 s, which is why 12.0 / 35 recurs. Removal takes two stages: a
 * tick or removeChild marks an object, and the next update destroys it.
 */
#include <cmath>

#include "BoardFixture.hpp"
#include "board/BallType.hpp"
#include "board/BonusPresent.hpp"
#include "board/Box.hpp"
#include "glue/iosAd.hpp"

using namespace fixture;

// The fixture is fresh for each test but not for each case inside one, so the looping tests make a
// new layout and then destroy and reset the world themselves.
class World : public BoardTest {};

TEST_F(World, FixedStepsCarryTheRemainder) {
  ball(layout, 100, 100, RED);
  make();
  // The figures fit a step of 1/30 s: 0.05 leaves 1/60, and another 0.01 makes about 0.027, still
  // short of a step.
  world->update(0.05);
  EXPECT_NEAR(world->unsteppedTime(), 1.0 / 60, 1e-12);
  world->update(0.01);
  EXPECT_NEAR(world->unsteppedTime(), 1.0 / 60 + 0.01, 1e-12) << "no step yet";
}

TEST_F(World, LogicTickComesEveryTwelfthFrameAndRemovesWhatLeftTheScreen) {
  ball(layout, 100, 100, RED);
  ball(layout, 200, 853, BLUE);
  ball(layout, 300, 853.5, GREEN);
  make();
  ASSERT_EQ(world->children().size(), 3u);
  for (int i = 1; i <= 11; ++i) frame();
  EXPECT_NEAR(world->sinceLogicTick(), 11.0 / 35, 1e-12);
  frame();
  EXPECT_EQ(world->sinceLogicTick(), 0) << "the tick ran at the twelfth frame";
  EXPECT_EQ(world->children().size(), 3u) << "marked only";
  frame();
  ASSERT_EQ(world->children().size(), 2u);
  EXPECT_TRUE(ballAt(200, 853)) << "853 is still on the screen";
  EXPECT_FALSE(ballAt(300, 853.5));
}

TEST_F(World, BoardTemperatureEasesTheBallsItReaches) {
  struct Case {
    double start, board;
    double y;
    double expected;  // the ball's temperature after one tick
  };
  // Warmth 0.3 over a line at 800 reaches below 560; cold -0.3 reaches above 240.
  const Case cases[] = {
      {-0.5, 0.3, 600, -0.5 + 0.8 * 0.04},
      {-0.5, 0.3, 500, -0.5 + 0.5 * 0.04},
      {0, -0.3, 200, -0.3 * 0.04},
      {0, -0.3, 300, 0},
      {-0.5, 0.005, 600, -0.5},
      {-0.5, -0.01, 100, -0.5},
  };
  // A tick closes 4% of the gap to a target, which is the board's temperature within its reach and
  // 0 outside it. From -0.5 with the board at 0.3, the ball at 600 goes to -0.468, while the one
  // at 500 heads for 0 and reaches -0.48. Board values as small as 0.005 or -0.01 move nothing.
  for (const Case& c : cases) {
    layout = std::make_shared<rt::MovieClip>();
    // The box is 20 high, so its lower edge lies at c.y - R and just touches the top of the ball.
    box(layout, "glue", 100, c.y - 10 - R, 20, 20);
    ball(layout, 100, c.y, RED);
    make(c.start);
    // Set after make, so that the ball keeps its start temperature while the board has another.
    world->temperature = c.board;
    run(12.0 / 35);
    EXPECT_NEAR(balls().at(0)->temperature(), c.expected, 1e-9) << c.board << " at y " << c.y;
    world->destroy();
    world.reset();
  }
}

TEST_F(World, WarmStartThawsTheLowerShareOfTheField) {
  for (double y : {300.0, 400.0, 401.0, 700.0}) ball(layout, 100 + y / 2, y, RED);
  // Created before make, so a thaw sound played while the world is being built would be counted.
  SoundLog sounds;
  // Warmth 0.5 over a line at 800 puts the edge at 400; balls with a larger y start thawed.
  make(0.5, 800);
  EXPECT_TRUE(ballAt(250, 300)->isFrozen());
  EXPECT_TRUE(ballAt(300, 400)->isFrozen()) << "exactly at the share's edge";
  EXPECT_FALSE(ballAt(300.5, 401)->isFrozen());
  EXPECT_FALSE(ballAt(450, 700)->isFrozen());
  EXPECT_EQ(sounds.count("thaw"), 0);
  EXPECT_DOUBLE_EQ(world->temperature, 0.5);
}

TEST_F(World, BallsLeftBelowTheLineMessUpAfterTheirGrace) {
  box(layout, "glue", 100, 130, 200, 20);
  ball(layout, 50, 156, RED);    // glued, below a line at 150
  ball(layout, 150, 156, BLUE);  // glued, below too
  ball(layout, 300, 100, GREEN);
  // The line is at 150. The green ball at y 100 is above it, so two sounds and two mess-ups are
  // expected, not three.
  make(0, 150);
  int messed = 0;
  world->messed_up.add([&] { ++messed; });
  SoundLog sounds;
  run(12.0 / 35);
  EXPECT_EQ(sounds.count("belowline"), 2);
  EXPECT_TRUE(ballAt(50, 156)->isBelowLine());
  EXPECT_EQ(messed, 0);
  run(0.4);  // clock time passes; the checks fire
  EXPECT_EQ(messed, 2);
  run(1.0);
  EXPECT_EQ(messed, 2) << "a confirmed ball is never flagged again";
  EXPECT_EQ(sounds.count("belowline"), 2);
}

TEST_F(World, BallThatComesLooseInItsGraceIsForgiven) {
  box(layout, "glue", 100, 130, 40, 20);
  ball(layout, 100, 156, RED);
  make(0, 150);
  int messed = 0;
  world->messed_up.add([&] { ++messed; });
  run(12.0 / 35);
  auto b = balls().at(0);
  ASSERT_TRUE(b->isBelowLine());
  // The ball stays below the line, so what clears the flag is that it is no longer glued when the
  // check fires.
  b->unglue();
  run(0.4);
  EXPECT_EQ(messed, 0);
  EXPECT_FALSE(b->isBelowLine()) << "the flag is cleared";
}

TEST_F(World, BallDestroyedDuringItsGraceIsJudgedAsItWasThen) {
  struct Case {
    bool looseFirst;
    int messed;
  };
  for (const Case c : {Case{false, 1}, Case{true, 0}}) {
    layout = std::make_shared<rt::MovieClip>();
    box(layout, "glue", 100, 130, 40, 20);
    ball(layout, 100, 156, RED);
    make(0, 150);
    int messed = 0;
    world->messed_up.add([&] { ++messed; });
    run(12.0 / 35);
    auto b = balls().at(0);
    ASSERT_TRUE(b->isBelowLine());
    if (c.looseFirst) b->unglue();
    world->removeChild(b.get());
    // removeChild only marks; this update destroys the ball while its check is still pending.
    frame();
    ASSERT_TRUE(b->isDestroyed());
    // Drops the test's own reference, so the check has to reach its verdict without the test
    // keeping the ball alive.
    b.reset();
    run(0.4);
    EXPECT_EQ(messed, c.messed) << (c.looseFirst ? "loose when destroyed" : "glued when destroyed");
    world->destroy();
    world.reset();
  }
}

TEST_F(World, DestroyCancelsPendingGraceChecks) {
  box(layout, "glue", 100, 130, 40, 20);
  ball(layout, 100, 156, RED);
  make(0, 150);
  int messed = 0;
  world->messed_up.add([&] { ++messed; });
  run(12.0 / 35);
  ASSERT_EQ(world->pendingBelowLineChecks(), 1u);
  world->destroy();
  EXPECT_EQ(rt::Anim::timers().pendingCount(), 0u);
  // The world can no longer be run, so the animation clock is driven directly; a timer left behind
  // would get its chance to fire here.
  for (int i = 0; i < 20; ++i) {
    rt::Anim::clock().advance(50);
    rt::Anim::frame();
  }
  EXPECT_EQ(messed, 0);
  world.reset();
}

TEST_F(World, ComboRulesTurnBreaksIntoRewards) {
  using Reports = std::vector<std::pair<std::string, std::uint32_t>>;
  struct Case {
    Reports breaks;
    Reports rewards;
  };
  // MULTI pays the count above three, so 5 gives 2 and 3 gives no report. A second MULTI in the
  // chain adds a COMBO of 3, after its own reward if it has one. EXTRA pays 3 for 7 and 0 for 1,
  // which fits halving rounded down; its zero is still reported, and it earns no COMBO.
  const Case cases[] = {
      {{{"MULTI", 5}}, {{"MULTI", 2}}},
      {{{"MULTI", 5}, {"MULTI", 4}}, {{"MULTI", 2}, {"MULTI", 1}, {"COMBO", 3}}},
      {{{"MULTI", 3}, {"MULTI", 3}, {"MULTI", 3}}, {{"COMBO", 3}, {"COMBO", 3}}},
      {{{"MULTI", 3}}, {}},
      {{{"MULTI", 3}, {"EXTRA", 7}}, {{"EXTRA", 3}}},
      {{{"MULTI", 3}, {"EXTRA", 1}}, {{"EXTRA", 0}}},
  };
  for (const Case& c : cases) {
    layout = std::make_shared<rt::MovieClip>();
    ball(layout, 100, 100, RED);
    SoundLog sounds;
    make();
    combos.clear();
    auto b = balls().at(0);
    int multis = 0;
    for (const auto& [kind, n] : c.breaks) {
      // Dispatching the ball's signal by hand feeds the world any break sizes without building
      // groups that large.
      b->groupUnglued.dispatch(kind, n);
      multis += kind == "MULTI";
    }
    EXPECT_EQ(combos, c.rewards);
    EXPECT_EQ(sounds.count("break"), multis);
    world->destroy();
    world.reset();
  }
}

TEST_F(World, NewAttachEndsTheComboChain) {
  box(layout, "glue", 200, 60, 300, 20);
  ball(layout, 100, 70 + R, RED);
  make();
  auto b = balls().at(0);
  b->groupUnglued.dispatch("MULTI", 3);
  EXPECT_TRUE(world->isWaitingForCombo());
  auto shot = shoot(BLUE, 300, 300, -M_PI / 2);
  // The frame limit keeps a shot that never sticks from looping forever; the assertion after it
  // then fails.
  for (int i = 0; i < 40 && !shot->isGlued(); ++i) frame();
  ASSERT_TRUE(shot->isGlued());
  EXPECT_FALSE(world->isWaitingForCombo());
  combos.clear();
  b->groupUnglued.dispatch("MULTI", 3);
  EXPECT_TRUE(combos.empty()) << "the first break after an attach earns no COMBO";
  EXPECT_EQ(added.back(), BLUE) << "the shot is counted once it attached";
}

TEST_F(World, StarIsPickedByAFreshBallOnceItHasHungLongEnough) {
  struct Case {
    double wait;  // seconds before the shot; the flight adds about 0.1 s
    bool picked;
  };
  for (const Case c : {Case{0.6, false}, Case{1.2, true}}) {
    layout = std::make_shared<rt::MovieClip>();
    ball(layout, 500, 500, GREEN);
    box(layout, "glue", 200, 60, 40, 20);
    star(layout, 200, 70 + R);
    make();
    // Each pick is recorded with its position, which must be the star's own, (200, 86), and not
    // the shot's.
    std::vector<std::pair<double, double>> picks;
    world->starPicked.add([&](double x, double y) { picks.emplace_back(x, y); });
    run(c.wait);
    auto starBall = ballAt(200, 86);
    ASSERT_TRUE(starBall && starBall->isGlued());
    auto shot = shoot(RED, 200, 250, -M_PI / 2);
    run(0.4);
    EXPECT_EQ(picks.size(), c.picked ? 1u : 0u) << c.wait;
    if (c.picked) {
      EXPECT_NEAR(picks[0].first, 200, 1e-9);
      EXPECT_NEAR(picks[0].second, 86, 1e-9);
      // With the star gone nothing holds the shot, so it falls; in the unripe case it stays glued
      // to the star.
      EXPECT_TRUE(shot->isFalling());
      EXPECT_TRUE(starBall->isDestroyed()) << "marked, then destroyed by the next update";
    } else {
      EXPECT_TRUE(shot->isGlued());
    }
    world->destroy();
    world.reset();
  }
}

TEST_F(World, BallsAtRestCountTheirGluedTimeEveryFrame) {
  // A frozen ball, and a thawed one whose body has gone to sleep: neither moves, both count.
  for (const double temperature : {0.0, 1.0}) {
    layout = std::make_shared<rt::MovieClip>();
    box(layout, "glue", 200, 60, 40, 20);
    ball(layout, 200, 70 + R, RED);
    make(temperature);
    // Long enough for the ball to attach and, when thawed, for its body to fall asleep.
    run(3.0);
    auto held = balls().front();
    ASSERT_TRUE(held->isGlued() && held->isStopped()) << temperature;
    EXPECT_EQ(held->isFrozen(), temperature == 0);
    if (temperature > 0) {
      EXPECT_FALSE(held->_obj->IsAwake()) << "the hanging ball sleeps";
    }
    double expected = held->gluedTime();
    for (const double dt : {1.0 / 35, 1.0 / 60, 0.05, 1.0 / 35}) {
      frame(dt);
      expected += dt;
      // Exact equality is possible because the expected value starts from the ball's own time and
      // adds the same dt values in the same order.
      EXPECT_EQ(held->gluedTime(), expected) << temperature;
    }
    world->destroy();
    world.reset();
  }
}

TEST_F(World, LoneStarOnlyStartsItsClockWhenFirstHit) {
  ball(layout, 500, 500, GREEN);
  star(layout, 200, 100);
  make();
  int picks = 0;
  world->starPicked.add([&](double, double) { ++picks; });
  // Longer than the 1.2 s that ripens a star hung from glue, so no pick here means that waiting
  // alone did not count.
  run(2.0);
  auto shot = shoot(RED, 200, 250, -M_PI / 2);
  run(0.4);
  EXPECT_EQ(picks, 0);
  EXPECT_TRUE(ballAt(200, 100)->isGlued());
}

TEST_F(World, ShotSpeedFollowsTheGravityFactor) {
  struct Case {
    double gravity, speed, g;
  };
  // A factor of 0 acts like 1, and 2 doubles gravity but leaves the speed at 40. A negative factor
  // turns gravity upward and slows the shot to 28.
  for (const Case c : {Case{1, 40, 9.8}, Case{0, 40, 9.8}, Case{2, 40, 19.6}, Case{-1, 28, -9.8}}) {
    layout = std::make_shared<rt::MovieClip>();
    ball(layout, 100, 100, RED);
    make(0, 800, c.gravity);
    EXPECT_NEAR(world->physics()->GetGravity().y, c.g, 1e-5);
    auto shot = shoot(BLUE, 300, 600, -M_PI / 2);
    // Read before any frame runs, so gravity has not yet changed the launch speed.
    EXPECT_NEAR(shot->_obj->GetLinearVelocity().Length(), c.speed, 1e-4) << c.gravity;
    EXPECT_NEAR(shot->_obj->GetLinearVelocity().y, -c.speed, 1e-4);
    world->destroy();
    world.reset();
  }
}

TEST_F(World, ShotTakesTheLayoutsHeightFromTheCorrection) {
  ball(layout, 100, 100, RED);
  make();
  const double saved = iosAd::scaleYY;
  // The scale is shared by all tests, so it is put back right after the shot, before any check.
  // The height is divided by it: 400 / 0.8 = 500.
  iosAd::scaleYY = 0.8;
  auto shot = shoot(BLUE, 300, 400, -M_PI / 2);
  iosAd::scaleYY = saved;
  EXPECT_NEAR(shot->y(), 500, 1e-3);
  EXPECT_EQ(shot->view()->parent(), world->ballsLayer());
  EXPECT_TRUE(effects->hasTrail(shot->view().get()));
}

TEST_F(World, TrailEndsWhenTheShotAttaches) {
  box(layout, "glue", 200, 60, 100, 20);
  ball(layout, 200, 70 + R, RED);
  make();
  auto shot = shoot(BLUE, 200, 300, -M_PI / 2);
  EXPECT_TRUE(effects->hasTrail(shot->view().get()));
  for (int i = 0; i < 40 && !shot->isGlued(); ++i) frame();
  EXPECT_FALSE(effects->hasTrail(shot->view().get()));
}

TEST_F(World, BoosterBoxKnockedOutReportsItsType) {
  ball(layout, 100, 100, RED);
  box(layout, "removecolor", 300, 700, 30, 30);
  make();
  std::vector<std::string> bonuses;
  world->bonus.add([&](std::string t) { bonuses.push_back(t); });
  // Comparing the whole list also proves that the box reports its type once, not again on later
  // ticks.
  run(3.0);  // nothing holds it: it drops off the screen
  EXPECT_EQ(bonuses, std::vector<std::string>{"removecolor"});
}
