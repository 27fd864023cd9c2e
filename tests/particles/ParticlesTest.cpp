/*
 * Drives emitters by hand with fixed time steps, so that births, ageing and deaths fall on known
 * updates. The emitter tests set a counter, start the emitter and step it, while the action test
 * applies actions straight to one particle. The renderer test steps its emitters through the
 * renderer that holds them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/anim/Anim.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/particles/DisplayObjectRenderer.hpp"
#include "platform/particles/Emitter.hpp"
#include "platform/particles/ParticlePool.hpp"

using namespace rt;

namespace {
// Equal lifetime bounds leave nothing to chance, so the whole burst dies in the same update. Age
// wears the lifetime down; without it the particles would stay, as in the steady-rate test.
std::shared_ptr<Emitter> burst(int count, double lifetime) {
  auto e = std::make_shared<Emitter>();
  e->setCounter(std::make_unique<BlastCounter>(count));
  e->addInitializer(std::make_unique<ImageClass>([] { return std::make_shared<MovieClip>(); }));
  e->addInitializer(std::make_unique<Lifetime>(lifetime, lifetime));
  e->addAction(std::make_unique<Age>());
  e->addAction(std::make_unique<Move>());
  return e;
}
}  // namespace

TEST(Particles, OneShotBurstAndTheEmptyEvent) {
  // The pool is shared, so particles left by another test would spoil the counts of 3 and 0 below.
  ParticlePool::clear();
  auto e = burst(3, 1.0);
  int empties = 0;
  e->emitterEmpty.add([&](Emitter*) { ++empties; });
  e->x = 50;
  e->y = 60;
  e->start();
  ASSERT_EQ(e->particles().size(), 3u);
  for (auto& p : e->particles()) {
    EXPECT_EQ(p->x, 50);
    EXPECT_EQ(p->y, 60);
  }
  e->update(0.5);
  EXPECT_EQ(e->particles().size(), 3u) << "a burst makes nothing more after its start";
  EXPECT_EQ(empties, 0);
  // 0.5 + 0.5 is exactly 1.0 in binary, so the lifetime ends on this update and not one later.
  e->update(0.5);
  EXPECT_TRUE(e->particles().empty());
  EXPECT_EQ(empties, 1) << "raised by the update in which the last one died";
  EXPECT_EQ(ParticlePool::size(), 3u);
  e->start();
  EXPECT_EQ(ParticlePool::size(), 0u) << "the second burst reuses the kept particles";
  EXPECT_EQ(e->particles().size(), 3u);
}

TEST(Particles, SteadyRateAndStoppedCounter) {
  auto e = std::make_shared<Emitter>();
  e->setCounter(std::make_unique<SteadyCounter>(6));
  e->start();
  EXPECT_TRUE(e->particles().empty());
  for (int i = 0; i < 10; ++i) e->update(0.1);
  EXPECT_EQ(e->particles().size(), 6u);
  e->counter()->stop();
  for (int i = 0; i < 10; ++i) e->update(0.1);
  EXPECT_EQ(e->particles().size(), 6u) << "no lifetime, no ageing: the living ones stay";
  e->stop();
  EXPECT_TRUE(e->particles().empty()) << "stopping the emitter removes them at once";
}

TEST(Particles, ActionsMoveAgeFadeAndScale) {
  Anim::reset();
  Particle p;
  p.lifetime = 2;
  p.velX = 100;
  Emitter e;
  Age(Age::linear).update(e, p, 0.5);
  EXPECT_DOUBLE_EQ(p.energy, 0.75);
  // Fade and ScaleImage use the energy that Age has just left, 1 - 0.5 / 2 = 0.75, so Age has to
  // run first.
  Fade().update(e, p, 0.5);
  EXPECT_DOUBLE_EQ(p.alpha, 0.75);
  ScaleImage(0.5, 0.2).update(e, p, 0.5);
  EXPECT_DOUBLE_EQ(p.scale, 0.2 + 0.3 * 0.75);
  // 100 - 260 * 0.1 = 74; the next call would take off 260, more than is left.
  Friction(260).update(e, p, 0.1);
  EXPECT_DOUBLE_EQ(p.velX, 74);
  Friction(260).update(e, p, 1.0);
  EXPECT_DOUBLE_EQ(p.velX, 0) << "friction stops at 0";
  // The speed becomes 300 * 0.5 = 150, and half a second of it moves the particle by 75.
  Accelerate(0, 300).update(e, p, 0.5);
  Move().update(e, p, 0.5);
  EXPECT_DOUBLE_EQ(p.y, 75);
  EXPECT_NEAR(Age::expoIn(0.5), 1 - std::pow(2.0, -5), 1e-12);
  EXPECT_NEAR(Age::expoIn(0.9), 0.5, 1e-12);
  EXPECT_NEAR(Age::expoIn(1.0), 0, 1e-12);
}

TEST(Particles, DiscSectorKeepsEveryDrawInside) {
  Random random(3);
  const double pi = std::numbers::pi;
  DiscSectorZone zone(Point(0, 0), 90, 70, -pi - pi / 9, -pi / 9);
  for (int i = 0; i < 500; ++i) {
    const Point v = zone.getLocation(random);
    const double r = std::hypot(v.x, v.y);
    EXPECT_GE(r, 70 - 1e-9);
    EXPECT_LE(r, 90 + 1e-9);
    // atan2 gives -180 to 180 degrees, so a draw at -190 comes back as 170 and needs a full turn
    // taken off.
    double a = std::atan2(v.y, v.x);
    if (a > 0) a -= 2 * pi;  // the sector runs from -200 to -20 degrees
    EXPECT_GE(a, -pi - pi / 9 - 1e-9);
    EXPECT_LE(a, -pi / 9 + 1e-9);
  }
}

TEST(Particles, RendererShowsOnePictureEachAndFollowsObjects) {
  auto renderer = std::make_shared<DisplayObjectRenderer>();
  auto e = burst(3, 1.0);
  renderer->addEmitter(e);
  e->start();
  EXPECT_EQ(renderer->numChildren(), 3);
  renderer->update(1.0);
  EXPECT_EQ(renderer->numChildren(), 0) << "dead particles leave the display";

  auto target = std::make_shared<MovieClip>();
  auto parent = std::make_shared<MovieClip>();
  parent->addChild(target);
  parent->addChild(renderer);
  parent->setX(10);
  target->setX(40);
  target->setY(25);
  target->setRotation(90);
  auto follower = std::make_shared<Emitter>();
  follower->addActivity(std::make_unique<FollowDisplayObject>(target, renderer));
  renderer->addEmitter(follower);
  renderer->update(0.1);
  // Target and renderer share a parent, so its offset of 10 cancels out: x is 40, not 50. Degrees
  // become radians.
  EXPECT_NEAR(follower->x, 40, 1e-9);
  EXPECT_NEAR(follower->y, 25, 1e-9);
  EXPECT_NEAR(follower->rotation, std::numbers::pi / 2, 1e-9);
  renderer->removeEmitter(follower);
  EXPECT_EQ(renderer->emitters().size(), 1u);
}
