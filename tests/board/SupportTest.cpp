#include <cmath>

#include "BoardFixture.hpp"
#include "board/BallType.hpp"
#include "board/Box.hpp"
#include "board/Rope.hpp"

using namespace fixture;

class Support : public BoardTest {};

namespace {
std::vector<b2Joint*> jointsOf(const Body& body) {
  std::vector<b2Joint*> out;
  for (b2JointEdge* e = body._obj->GetJointList(); e; e = e->next) out.push_back(e->joint);
  return out;
}
bool joined(b2Joint* j, const Body& a, const Body& b) {
  return (j->GetBodyA() == a._obj && j->GetBodyB() == b._obj) ||
         (j->GetBodyA() == b._obj && j->GetBodyB() == a._obj);
}
}  // namespace

TEST_F(Support, RopeHoldsItsBallAndTheClusterThawsSilently) {
  ball(layout, 200, ropeEndY(20, 3) + R, RED);  // just under the rope's end
  ball(layout, 200, ropeEndY(20, 3) + 3 * R, BLUE);
  rope(layout, 200, 20, 3);
  SoundLog sounds;
  make();
  auto top = ballAt(200, ropeEndY(20, 3) + R);
  auto low = ballAt(200, ropeEndY(20, 3) + 3 * R);
  ASSERT_TRUE(top && low);
  auto* rope = dynamic_cast<Rope*>(world->children().back().get());
  ASSERT_NE(rope, nullptr);
  EXPECT_EQ(rope->heldBall(), top);

  // The joints: section 2 to 1, 3 to 2 (revolute), 3 to 1 (distance), ball to 3 (revolute).
  const auto& s = rope->children();
  ASSERT_EQ(s.size(), 3u);
  auto& s1 = static_cast<Body&>(*s[0]);
  auto& s2 = static_cast<Body&>(*s[1]);
  auto& s3 = static_cast<Body&>(*s[2]);
  EXPECT_NE(dynamic_cast<RopeEnd*>(&s3), nullptr);
  EXPECT_EQ(s1._obj->GetType(), b2_staticBody);
  EXPECT_EQ(s2._obj->GetType(), b2_dynamicBody);
  int revolute = 0, distance = 0;
  for (b2Joint* j : jointsOf(s3)) {
    if (joined(j, s3, s2) && j->GetType() == e_revoluteJoint) ++revolute;
    if (joined(j, s3, s1) && j->GetType() == e_distanceJoint) ++distance;
    if (joined(j, s3, *top) && j->GetType() == e_revoluteJoint) ++revolute;
  }
  for (b2Joint* j : jointsOf(s2))
    if (joined(j, s2, s1) && j->GetType() == e_revoluteJoint) ++revolute;
  EXPECT_EQ(revolute, 3);
  EXPECT_EQ(distance, 1);
  EXPECT_EQ(s1.fixture()->GetFilterData().categoryBits, 0);

  EXPECT_FALSE(top->isFrozen());
  EXPECT_FALSE(low->isFrozen());
  EXPECT_EQ(sounds.count("thaw"), 0);
  run(2.0);
  EXPECT_TRUE(top->isGlued() && low->isGlued());
  EXPECT_FALSE(low->isFalling());
  EXPECT_LT(low->y(), 200) << "hanging, not dropping away";
}

// The rope's reach is judged on the boxes the engine keeps for its queries, each a tenth of a
// metre (3 pixels) wider on every side than its fixture: a ball of radius 16 is held with its
// centre up to 16 pixels to either side of the end's centre, from 13 above to 22 below it.
TEST_F(Support, RopeHoldsABallWithinTheReachOfItsEnd) {
  struct Case {
    double dx, dy;  // the ball's centre from the rope end's centre, in pixels
    bool held;
  };
  const Case cases[] = {
      {0, R, true},     // right under the end, one radius lower
      {15, R, true},    // to the side, beyond the fixture's own box
      {-15, R, true},   // to the other side
      {0, 20.5, true},  // low
      {0, -12, true},   // above the end's centre
      {17, R, false},   // out of reach to the side
      {0, 23, false},   // too low
      {0, -14, false},  // too high
  };
  for (const Case& c : cases) {
    layout = std::make_shared<rt::MovieClip>();
    ball(layout, 200 + c.dx, ropeEndY(20, 3) + c.dy, RED);
    rope(layout, 200, 20, 3);
    make();
    auto* rope = dynamic_cast<Rope*>(world->children().back().get());
    ASSERT_NE(rope, nullptr);
    EXPECT_EQ(rope->heldBall() != nullptr, c.held) << "ball at " << c.dx << ", " << c.dy;
    world->destroy();
    world.reset();
  }
}

TEST_F(Support, ClusterThatAlsoReachesAGluePointStaysFrozen) {
  box(layout, "glue", 200 + R + 10, ropeEndY(20, 3) + 3 * R, 20, 20);
  ball(layout, 200, ropeEndY(20, 3) + R, RED);
  ball(layout, 200, ropeEndY(20, 3) + 3 * R, BLUE);  // touches the glue at its right
  rope(layout, 200, 20, 3);
  make();
  for (auto& b : balls()) EXPECT_TRUE(b->isFrozen());
}

TEST_F(Support, ReleasedRopePlaysOutAndGoes) {
  ball(layout, 200, ropeEndY(20, 3) + R, RED);
  auto ropeClip = rope(layout, 200, 20, 3);
  make();
  auto held = balls().at(0);
  held->unglue();
  std::size_t before = world->children().size();
  run(0.3);
  EXPECT_EQ(world->children().size(), before) << "still playing its release";
  run(0.35);
  for (int i = 0; i < ropeClip->numChildren(); ++i)
    EXPECT_EQ(std::static_pointer_cast<rt::MovieClip>(ropeClip->getChildAt(i))->currentFrame(), 5);
  EXPECT_EQ(world->children().size(), before - 1) << "the rope is destroyed with its bodies";
}

TEST_F(Support, TemperatureCrossesItsThresholdsOnTime) {
  struct Case {
    double start;   // the board temperature the layout ball is made with
    double target;  // where the ticks take it
    int tick;       // the tick at which its state changes
  };
  for (const Case c : {Case{0, 0.3, 10}, Case{-0.5, 0.5, 23}}) {
    layout = std::make_shared<rt::MovieClip>();
    box(layout, "glue", 200, 100, 20, 20);
    ball(layout, 200, 110 + R, RED);
    make(c.start);
    auto b = balls().at(0);
    ASSERT_TRUE(b->isFrozen() && b->isGlued());
    int changedAt = 0;
    for (int k = 1; k <= 100 && !changedAt; ++k) {
      b->updateTemperature(c.target);
      if (!b->isFrozen()) changedAt = k;
    }
    EXPECT_EQ(changedAt, c.tick) << c.start << " -> " << c.target;
    world->destroy();
    world.reset();
  }
}

TEST_F(Support, ShotFreezesAtTheThirtyThirdColdTick) {
  box(layout, "glue", 200, 100, 100, 20);
  ball(layout, 200, 110 + R, RED);
  make();
  auto shot = shoot(BLUE, 250, 300, -M_PI / 2);
  for (int i = 0; i < 40 && !shot->isGlued(); ++i) frame();
  ASSERT_TRUE(shot->isGlued());
  SoundLog sounds;
  int frozeAt = 0;
  for (int k = 1; k <= 100 && !frozeAt; ++k) {
    shot->updateTemperature(-0.5);
    if (shot->isFrozen()) frozeAt = k;
  }
  EXPECT_EQ(frozeAt, 33);
  EXPECT_EQ(shot->_obj->GetType(), b2_staticBody);
  ASSERT_EQ(sounds.sounds.size(), 1u);
  EXPECT_TRUE(sounds.sounds[0].key == "freeze1" || sounds.sounds[0].key == "freeze2");
  EXPECT_DOUBLE_EQ(sounds.sounds[0].volume, 0.8);
}

TEST_F(Support, NeutralTargetAndLooseBallsKeepTheirState) {
  box(layout, "glue", 200, 100, 20, 20);
  ball(layout, 200, 110 + R, RED);
  ball(layout, 400, 300, BLUE);  // no support, never glued
  make();
  auto held = ballAt(200, 126);
  auto loose = ballAt(400, 300);
  for (int k = 0; k < 200; ++k) {
    held->updateTemperature(0);
    loose->updateTemperature(1);
  }
  EXPECT_TRUE(held->isFrozen()) << "drifts towards 0, never past the threshold";
  EXPECT_TRUE(loose->isFrozen());
  EXPECT_DOUBLE_EQ(loose->temperature(), 0) << "a loose ball keeps its temperature";
}

TEST_F(Support, RemovecolorMarksTheColourAndItFallsLater) {
  box(layout, "glue", 200, 60, 200, 20);
  ball(layout, 150, 70 + R, RED);
  ball(layout, 182, 70 + R, BLUE);
  ball(layout, 250, 70 + R, RED);
  make();
  int used = 0;
  world->remove_used.add([&] { ++used; });
  SoundLog sounds;
  auto removal = shoot(BallType::REMOVECOLOR, 150, 300, -M_PI / 2);
  for (int i = 0; i < 40 && !used; ++i) frame();
  ASSERT_EQ(used, 1);
  EXPECT_EQ(Ball::removedColor, RED);
  EXPECT_TRUE(removal->isFalling());
  frame();
  auto red1 = ballAt(150, 86), red2 = ballAt(250, 86), blue = ballAt(182, 86);
  EXPECT_TRUE(red1->removalTimer() && red2->removalTimer());
  EXPECT_FALSE(blue->removalTimer());
  // A red shot fired during the removal is marked in flight.
  auto late = shoot(RED, 300, 500, -M_PI / 2);
  frame();
  EXPECT_TRUE(late->removalTimer().has_value());
  run(1.3);
  EXPECT_TRUE(red1->isGlued()) << "not yet";
  run(0.3);
  EXPECT_TRUE(red1->isFalling() && red2->isFalling());
  EXPECT_FALSE(blue->isFalling());
  EXPECT_GE(sounds.count("break"), 2);
}

TEST_F(Support, RemovecolorTouchingSpecialBallsOrGlueDoesNothing) {
  box(layout, "glue", 100, 60, 40, 20);
  ball(layout, 300, 70 + R, BallType::ANYBALL);
  box(layout, "glue", 300, 60, 40, 20);
  make();
  int used = 0;
  world->remove_used.add([&] { ++used; });
  int failed = 0;
  world->remove_failed.add([&] { ++failed; });
  auto atGlue = shoot(BallType::REMOVECOLOR, 100, 300, -M_PI / 2);
  auto atAnyball = shoot(BallType::REMOVECOLOR, 300, 300, -M_PI / 2);
  run(0.5);
  EXPECT_EQ(used, 0);
  EXPECT_FALSE(atGlue->isGlued() || atGlue->isFalling());
  EXPECT_FALSE(atAnyball->isGlued() || atAnyball->isFalling());
  EXPECT_EQ(Ball::removedColor, 0u);
  // They fly on, drop out below the screen and are destroyed: the removal failed, twice.
  run(6.0);
  EXPECT_EQ(failed, 2);
}

TEST_F(Support, UngluingALooseBallOnlyMakesItFall) {
  ball(layout, 300, 300, RED);
  make();
  auto b = balls().at(0);
  int signals = 0;
  b->unglued.add([&](Ball*) { ++signals; });
  Ball::ballsDestroyed = 0;
  b->unglue();
  EXPECT_TRUE(b->isFalling());
  EXPECT_TRUE(b->isFrozen()) << "no thaw, no kick";
  EXPECT_EQ(signals, 0);
  EXPECT_EQ(Ball::ballsDestroyed, 0u);
  b->unglue();
  EXPECT_EQ(signals, 0);
}

TEST_F(Support, FrozenBallComingLooseBurstsIntoIceThenThawsAndIsKicked) {
  box(layout, "glue", 200, 100, 20, 20);
  ball(layout, 200, 110 + R, RED);
  make();
  auto b = balls().at(0);
  bool frozenWhenAnnounced = false;
  b->unglued.add([&](Ball* x) { frozenWhenAnnounced = x->isFrozen(); });
  SoundLog sounds;
  b->unglue();
  EXPECT_TRUE(frozenWhenAnnounced);
  EXPECT_FALSE(b->isFrozen());
  EXPECT_EQ(sounds.count("thaw"), 0);
  EXPECT_LE(b->_obj->GetLinearVelocity().Length(), 5.0f + 1e-4f);
  EXPECT_EQ(b->fixture()->GetFilterData().categoryBits, 8);
  EXPECT_EQ(b->fixture()->GetFilterData().maskBits, 9);
  EXPECT_EQ(b->view()->parent(), world->backLayer()) << "drawn behind the board now";
  ASSERT_EQ(effects->renderer()->emitters().size(), 1u) << "the ice burst";
  EXPECT_EQ(effects->renderer()->emitters()[0]->particles().size(), 3u);
  EXPECT_EQ(removed, std::vector<std::uint32_t>{RED});
}

TEST_F(Support, FallingBallsMeetOnlyEachOther) {
  box(layout, "wall", 200, 400, 400, 20);
  ball(layout, 200, 300, RED);
  ball(layout, 200, 250, BLUE);
  make(1.0);  // warm: loose and thawed, they drop onto the wall
  for (auto& b : balls()) {
    b->unglue();  // not glued: they only become falling, and keep their filter
  }
  run(1.0);
  for (auto& b : balls()) EXPECT_LT(b->y(), 400) << "a loose ball not held by joints still rests on the wall";
}
