#include <cmath>

#include "BoardFixture.hpp"
#include "board/BallContactListener.hpp"
#include "board/BonusPresent.hpp"
#include "board/Box.hpp"

using namespace fixture;

class ContactRules : public BoardTest {};

TEST(KnockVolume, GrowsWithTheSquareOfTheSpeed) {
  struct Case {
    double speed, volume;
  };
  for (const Case c : {Case{0, 0}, Case{10, 0.175}, Case{20, 0.7}, Case{40, 0.7}})
    EXPECT_NEAR(BallContactListener::knockVolume(c.speed), c.volume, 1e-12) << c.speed;
}

TEST_F(ContactRules, WallKnockTakesTheSpeedAtTheTouch) {
  struct Case {
    double speed, volume;
  };
  for (const Case c : {Case{10, 0.175}, Case{40, 0.7}}) {
    layout = std::make_shared<rt::MovieClip>();
    ball(layout, 100, 100, RED);  // sets the ball size
    box(layout, "wall", 300, 400, 20, 200);
    make();
    SoundLog sounds;
    // The shot starts 1 pixel into the wall's face, heading into it.
    auto shot = shoot(BLUE, 290 - R + 1, 400, 0);
    shot->impulse(0, c.speed);
    frame(BallWorld::PHYSICS_STEP);
    ASSERT_EQ(sounds.count("wall.hit"), 1) << c.speed;
    EXPECT_NEAR(sounds.sounds[0].volume, c.volume, 1e-6) << c.speed;
    EXPECT_LT(shot->_obj->GetLinearVelocity().x, c.speed * 0.99) << "the step has bounced the ball since";
    world->destroy();
    world.reset();
  }
}

TEST_F(ContactRules, BoosterBoxBouncesShotsInSilence) {
  ball(layout, 100, 100, RED);
  box(layout, "anyball", 300, 200, 40, 40);
  make();
  SoundLog sounds;
  auto shot = shoot(BLUE, 300, 400, -M_PI / 2);
  run(0.5);
  EXPECT_FALSE(shot->isGlued());
  EXPECT_EQ(sounds.count("wall.hit"), 0);
  EXPECT_GT(shot->_obj->GetLinearVelocity().y, 0) << "bounced back down";
}

TEST_F(ContactRules, ShotGluesToAGluePointWithinReach) {
  struct Case {
    double offsetRadii;  // how far the glue's face lies from the shot's centre at the touch
    bool joined;
  };
  // A shot flying straight up under a glue box whose lower face is at y = 110.
  for (const Case c : {Case{1.0, true}}) {
    layout = std::make_shared<rt::MovieClip>();
    ball(layout, 500, 500, RED);
    box(layout, "glue", 200, 100, 40, 20);
    make();
    SoundLog sounds;
    auto shot = shoot(RED, 200, 300, -M_PI / 2);
    run(0.5);
    EXPECT_EQ(shot->isGlued(), c.joined);
    EXPECT_EQ(sounds.count("wall.glue"), 1);
    ASSERT_NE(shot->_obj->GetJointList(), nullptr);
    auto* joint = static_cast<b2DistanceJoint*>(shot->_obj->GetJointList()->joint);
    EXPECT_EQ(joint->GetType(), e_distanceJoint);
    EXPECT_NEAR(joint->GetLength(), shot->radius(), 1e-5);
    EXPECT_FLOAT_EQ(joint->GetMinLength(), b2_linearSlop);
    EXPECT_GT(joint->GetMaxLength(), 100.0f);
    EXPECT_TRUE(joint->GetCollideConnected());
    world->destroy();
    world.reset();
  }
}

TEST_F(ContactRules, GluePointFartherThanReachIsRefused) {
  ball(layout, 500, 500, RED);
  box(layout, "glue", 200, 100, 40, 20);
  make();
  SoundLog sounds;
  auto shot = shoot(RED, 200, 300, -M_PI / 2);
  auto* glue = dynamic_cast<Glue*>(world->children()[1].get());
  ASSERT_NE(glue, nullptr);
  struct Case {
    double radii;
    bool joined;
  };
  for (const Case c : {Case{1.2, true}, Case{1.4, false}}) {
    shot->deleteAllJoints();
    const b2Vec2 centre = shot->_obj->GetPosition();
    const b2Vec2 point(centre.x, centre.y - static_cast<float>(c.radii * shot->radius()));
    ContactFacts facts{centre, b2Vec2(0, -40)};
    shot->glueTo(glue, point, &facts);
    EXPECT_EQ(shot->getJointCountWith(*glue), c.joined ? 1u : 0u) << c.radii;
  }
  // Refused or not, the shot is no longer a bullet and meets flying balls now.
  EXPECT_FALSE(shot->_obj->IsBullet());
  EXPECT_EQ(shot->fixture()->GetFilterData().categoryBits, 4);
}

TEST(BallOrder, TheBoardDecidesWhoseGlueRuns) {
  // Balls are made in a real world to read their state; the order is the board's rule alone.
  rt::Anim::reset();
  auto layout = std::make_shared<rt::MovieClip>();
  ball(layout, 100, 100, RED);
  ball(layout, 300, 100, RED);
  auto world = std::make_shared<BallWorld>(layout, 800, 3, 0, 1, nullptr);
  world->load();
  auto frozenOld = world->balls()[0];
  auto frozenNew = world->balls()[1];
  auto view = [&] { return std::make_shared<BallView>(RED, 32, 1, false); };
  auto loose = world->shootBall(view(), -M_PI / 2);
  auto loose2 = world->shootBall(view(), -M_PI / 2);
  const b2Vec2 slow(1, 0), fast(10, 0);
  EXPECT_TRUE(BallContactListener::goesFirst(*loose, slow, *frozenOld, fast)) << "a frozen ball never first";
  EXPECT_FALSE(BallContactListener::goesFirst(*frozenNew, fast, *loose, slow));
  EXPECT_TRUE(BallContactListener::goesFirst(*loose2, fast, *loose, slow)) << "the faster";
  EXPECT_TRUE(BallContactListener::goesFirst(*loose, slow, *loose2, slow)) << "then the older";
  EXPECT_FALSE(BallContactListener::goesFirst(*loose2, slow, *loose, slow));
  world->destroy();
}

TEST_F(ContactRules, ShotGoesFirstWhateverOrderTheEngineGivesThePair) {
  // The engine orders a pair by proxy id and reuses the ids of destroyed bodies, so a shot made
  // after a destroyed ball can be the first fixture or the second. Either way it must be the shot
  // that glues (only the gluing, thawed ball schedules a break).
  for (bool reuseIds : {false, true}) {
    layout = std::make_shared<rt::MovieClip>();
    if (reuseIds) ball(layout, 500, 900, GREEN);  // below the screen: gone after the first tick
    box(layout, "glue", 200, 60, 100, 20);
    ball(layout, 184, 70 + R, RED);
    ball(layout, 216, 70 + R, RED);
    make();
    run(0.5);
    ASSERT_EQ(balls().size(), 2u);
    auto shot = shoot(RED, 184, 300, -M_PI / 2);
    bool broke = false;
    shot->groupUnglued.add([&](std::string, std::uint32_t) { broke = true; });
    run(1.0);
    EXPECT_TRUE(broke) << (reuseIds ? "after a destroyed ball" : "fresh ids");
    world->destroy();
    world.reset();
  }
}

TEST_F(ContactRules, TouchReportedAgainAfterATypeChangeSetsOffNothing) {
  // A booster box resting on a frozen ball keeps touching it when the ball thaws, but the
  // engine drops the touch with the type change and reports it again at a later step. The board
  // notes the dropped touch and lets the repeat pass without running any rule on it.
  box(layout, "glue", 200, 100, 100, 20);
  ball(layout, 200, 110 + R, RED);
  box(layout, "anyball", 200, 110 + 2 * R + 10, 20, 20);
  make(-1, 800, -1);  // upside-down gravity: the box rests on the ball's lower side
  auto b = balls().at(0);
  run(1.0);
  ASSERT_TRUE(b->isFrozen());
  while (b->isFrozen()) b->updateTemperature(1);
  EXPECT_EQ(world->listener().partedPairs(), 1u) << "the dropped touch is remembered";
  SoundLog sounds;
  for (int i = 0; i < 4; ++i) frame(BallWorld::PHYSICS_STEP);
  EXPECT_EQ(world->listener().partedPairs(), 0u) << "the repeat came and was recognised";
  EXPECT_TRUE(sounds.sounds.empty());
}

TEST_F(ContactRules, SpringsFollowTheTypeOfTheirBodies) {
  ball(layout, 100, 100, RED);
  ball(layout, 132, 100, BLUE);
  make();
  auto a = balls()[0];
  auto b = balls()[1];
  ASSERT_TRUE(a->jointExists(*b));
  auto* joint = static_cast<b2DistanceJoint*>(a->_obj->GetJointList()->joint);
  EXPECT_FLOAT_EQ(joint->GetStiffness(), 0.0f) << "two frozen balls: no spring yet";
  EXPECT_FLOAT_EQ(joint->GetLength(), static_cast<float>(2 * a->radius()));
  // Thawing one of them gives the joint its 10 Hz spring for that ball's mass.
  while (b->isFrozen()) {
    b->updateTemperature(1);
  }
  const float omega = 2 * b2_pi * 10;
  const float mass = b->_obj->GetMass();
  EXPECT_NEAR(joint->GetStiffness(), mass * omega * omega, 1e-2);
  EXPECT_NEAR(joint->GetDamping(), 2 * mass * 1 * omega, 1e-3);
}
