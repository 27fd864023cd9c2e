// The launcher: counts, aim and clamp, the reload, automatic fire and the empty watch.
#include <gtest/gtest.h>

#include "play/Cannon.hpp"
#include "play/PlayFixture.hpp"

namespace {

class CannonTest : public playtest::PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    sprite = playtest::clip("CannonClip");
    sprite->setX(292);
    sprite->setY(765);
    click = playtest::clip("ClickAreaClip");
    stage->addChild(click);
    stage->addChild(sprite);
  }
  Cannon& make(std::uint32_t balls) {
    cannon = std::make_unique<Cannon>(sprite, balls, click);
    cannon->fired.add([this] { firedAt.push_back(now); });
    cannon->cantShoot.add([this] {
      if (cantShoots++ == 0) firstCantShoot = now;
    });
    cannon->empty.add([this] {
      if (empties++ == 0) firstEmpty = now;
    });
    return *cannon;
  }
  // Updates the launcher for `seconds` in frames of dt.
  void run(double seconds, double dt = 1.0 / 32) {
    const int frames = static_cast<int>(seconds / dt + 0.5);
    for (int i = 0; i < frames; ++i) {
      now += dt;
      cannon->update(dt);
    }
  }

  std::shared_ptr<rt::MovieClip> sprite, click;
  std::unique_ptr<Cannon> cannon;
  std::vector<double> firedAt;
  int cantShoots = 0, empties = 0;
  double now = 0, firstCantShoot = -1, firstEmpty = -1;
};

TEST_F(CannonTest, NewLauncherHoldsOneBallLoaded) {
  auto& c = make(40);
  EXPECT_EQ(c.ammo(), 39u);
  EXPECT_EQ(c.balls(), 40u);
  EXPECT_TRUE(c.isLoaded());
  EXPECT_DOUBLE_EQ(c.ammoPercent(), 39.0 / 40);
}

TEST_F(CannonTest, AddedBallsLoadAtOnceAndNeverOverfill) {
  auto& c = make(1);
  stage->pointerDown(292, 300);
  run(0.5);
  ASSERT_EQ(firedAt.size(), 1u);
  EXPECT_FALSE(c.isLoaded());
  EXPECT_EQ(c.ammo(), 0u);
  c.addAmmo(5);
  EXPECT_TRUE(c.isLoaded());
  EXPECT_EQ(c.ammo(), 4u);
  EXPECT_EQ(c.balls(), 5u);
  EXPECT_DOUBLE_EQ(c.ammoPercent(), 1.0);
}

TEST_F(CannonTest, AimFollowsThePointerWithinTheLimits) {
  struct Case {
    double px, py;
    double clipRotation;
    int rotation;
  };
  const Case cases[] = {
      {292, 300, 0, -90},     // straight above
      {392, 665, 45, -45},    // up and to the right at 45 degrees
      {192, 665, -45, -135},  // up and to the left at 45 degrees
      {0, 700, -53, -143},    // far to the left
      {580, 730, 53, -37},    // far to the right
  };
  auto& c = make(10);
  for (const auto& k : cases) {
    stage->pointerMove(k.px, k.py);
    c.update(0);
    EXPECT_NEAR(sprite->rotation(), k.clipRotation, 1e-9) << k.px << "," << k.py;
    EXPECT_EQ(c.rotation(), k.rotation) << k.px << "," << k.py;
    EXPECT_NEAR(c.rotationPercent(), k.clipRotation / 53, 1e-9);
  }
}

TEST_F(CannonTest, OnlyMovesOverTheClickAreaAim) {
  auto& c = make(10);
  stage->pointerMove(392, 665);
  c.update(0);
  stage->pointerMove(100, 800);  // below the click area: no aim point
  c.update(0);
  EXPECT_NEAR(sprite->rotation(), 45, 1e-9);
}

TEST_F(CannonTest, NoAimBeforeThePointerMoves) {
  auto& c = make(10);
  sprite->setRotation(12);
  stage->pointerDown(100, 100);  // a press alone does not aim
  c.update(0.1);
  EXPECT_DOUBLE_EQ(sprite->rotation(), 12);
}

TEST_F(CannonTest, HeldPressFiresEveryReloadThenCannotShootThenIsEmpty) {
  make(2);  // one loaded, one in the ammo
  stage->pointerDown(292, 300);
  run(3.0);
  ASSERT_EQ(firedAt.size(), 2u);
  EXPECT_NEAR(firedAt[0], 0.5, 1e-6);
  EXPECT_NEAR(firedAt[1], 1.0, 1e-6);
  // From 0.5 s after the second shot, cantShoot on every update up to 3 s.
  EXPECT_NEAR(firstCantShoot, 1.5, 1e-6);
  EXPECT_EQ(cantShoots, 49);
  // Empty once 2 s have been counted since the second shot's update, then on every update.
  EXPECT_NEAR(firstEmpty, 1.0 + 2.0 - 1.0 / 32, 1e-6);
  EXPECT_EQ(empties, 2);
}

// A ball that a reward loads into an empty launcher ends the empty watch, even when the held
// press fires it on the very next update: the offer waits a full 2 s from that last shot.
TEST_F(CannonTest, RewardFiredAtOnceStartsTheEmptyWatchAgain) {
  auto& c = make(1);
  stage->pointerDown(292, 300);
  run(0.5);
  ASSERT_EQ(firedAt.size(), 1u);
  run(1.25);  // empty for a while, the press still held
  ASSERT_EQ(empties, 0);
  c.addAmmo(1);
  run(1.0 / 32);
  ASSERT_EQ(firedAt.size(), 2u) << "the reward's ball leaves on the next update";
  const double lastShot = firedAt[1];
  run(3);
  EXPECT_NEAR(firstEmpty, lastShot + 2.0 - 1.0 / 32, 1e-6);
}

TEST_F(CannonTest, ReleasingStopsAutomaticFire) {
  make(10);
  stage->pointerDown(292, 300);
  run(0.5);
  stage->pointerUp(292, 300);
  run(2);
  EXPECT_EQ(firedAt.size(), 1u);
}

TEST_F(CannonTest, PressAndReleaseInOneFrameFiresWhenReady) {
  auto& c = make(10);
  run(0.5);  // reloaded, nothing pressed
  stage->pointerDown(292, 300);
  stage->pointerUp(292, 300);
  EXPECT_EQ(firedAt.size(), 1u);
  EXPECT_EQ(c.ammo(), 8u);
  EXPECT_TRUE(c.isLoaded());
}

TEST_F(CannonTest, DeactivationEndsThePressLikeARelease) {
  auto& c = make(10);
  run(0.5);
  stage->pointerDown(292, 300);
  stage->deactivate();  // the release's update fires the ready shot, then the press is over
  EXPECT_EQ(firedAt.size(), 1u);
  run(1);
  EXPECT_EQ(firedAt.size(), 1u);
  EXPECT_EQ(c.ammo(), 8u);
}

TEST_F(CannonTest, PressEndingBeforeTheReloadFiresNothing) {
  make(10);
  stage->pointerDown(292, 300);
  run(0.3);
  stage->pointerUp(292, 300);
  run(1);
  EXPECT_TRUE(firedAt.empty());
}

TEST_F(CannonTest, ReloadDelaysTheNextShotByAFullReloadTime) {
  auto& c = make(10);
  run(0.375);
  c.reload();
  stage->pointerDown(292, 300);
  run(0.5 - 1.0 / 32);
  EXPECT_TRUE(firedAt.empty());
  run(1.0 / 32);
  EXPECT_EQ(firedAt.size(), 1u);
}

TEST_F(CannonTest, FiredComesBeforeTheNextBallIsTaken) {
  auto& c = make(3);
  std::vector<std::pair<std::uint32_t, std::uint32_t>> seen;  // balls, ammo while fired runs
  c.fired.add([&] { seen.emplace_back(c.balls(), c.ammo()); });
  int loads = 0;
  c.start_loading.add([&] { ++loads; });
  stage->pointerDown(292, 300);
  run(0.5);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].first, 2u);   // the shot ball is no longer counted
  EXPECT_EQ(seen[0].second, 2u);  // the next one is still in the ammo
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(c.ammo(), 1u);
  EXPECT_TRUE(c.isLoaded());
}

TEST_F(CannonTest, WithoutAutoLoadTheLauncherWaitsAndAutoLoadResumes) {
  auto& c = make(5);
  c.setAutoLoad(false);
  stage->pointerDown(292, 300);
  run(2);
  // The powder never reloads while loading is off.
  EXPECT_TRUE(firedAt.empty());
  c.setAutoLoad(true);
  run(0.5);
  EXPECT_EQ(firedAt.size(), 1u);
  EXPECT_TRUE(c.isLoaded());
  stage->pointerUp(292, 300);
  run(0.5);  // the powder is ready again
  c.setAutoLoad(false);
  stage->pointerDown(292, 300);
  run(1);
  EXPECT_EQ(firedAt.size(), 2u);
  EXPECT_FALSE(c.isLoaded());  // the shot took no next ball
  EXPECT_EQ(empties, 0);       // balls are left in the ammo
  c.setAutoLoad(true);
  EXPECT_TRUE(c.isLoaded());
}

TEST_F(CannonTest, DestroyStopsInputAndSignals) {
  auto& c = make(10);
  run(0.5);
  c.destroy();
  stage->pointerDown(292, 300);
  stage->pointerUp(292, 300);
  EXPECT_TRUE(firedAt.empty());
  EXPECT_FALSE(click->hasEventListener(rt::MouseEvent::MOUSE_DOWN));
  EXPECT_FALSE(stage->hasEventListener(rt::MouseEvent::MOUSE_UP));
}

}  // namespace
