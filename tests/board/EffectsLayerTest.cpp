/*
 * Checks the particle effects drawn over the board: the spark trail behind a ball and the burst of
 * ice shards at a point. Each test gets a new layer holding one plain clip as its ball, steps the
 * layer's renderer by hand in seconds, and then reads the emitters and their particles.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "board/BitmapCache.hpp"
#include "board/EffectsLayer.hpp"
#include "platform/anim/Anim.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/library/ClipLibrary.hpp"
#include "platform/particles/ParticlePool.hpp"

namespace {
class Effects : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(library.loadFiles({FROSTPOP_BOARD_FIXTURES "/pictures.xml"}).ok());
    BitmapCache::setLibrary(&library);
    rt::Anim::reset();
    layer = std::make_shared<EffectsLayer>();
    ball = std::make_shared<rt::MovieClip>();
    layer->addChild(ball);
  }
  void TearDown() override {
    layer->destroy();
    // The cache was given the address of a fixture member, so it must let go before the fixture is
    // destroyed.
    BitmapCache::setLibrary(nullptr);
  }
  std::size_t particles() const {
    std::size_t n = 0;
    for (auto& e : layer->renderer()->emitters()) n += e->particles().size();
    return n;
  }

  rt::ClipLibrary library;
  std::shared_ptr<EffectsLayer> layer;
  std::shared_ptr<rt::MovieClip> ball;
};
}  // namespace

TEST_F(Effects, RemovingATrailTwiceOrOneThatNeverWasDoesNothing) {
  layer->removeTrail(ball.get());
  EXPECT_TRUE(layer->renderer()->emitters().empty());
  layer->addTrail(ball);
  layer->removeTrail(ball.get());
  layer->removeTrail(ball.get());
  EXPECT_FALSE(layer->hasTrail(ball.get()));
  // Removed before any spark was born: dropped at the emitter's next update.
  EXPECT_EQ(layer->renderer()->emitters().size(), 1u);
  layer->renderer()->update(0.05);
  EXPECT_TRUE(layer->renderer()->emitters().empty());
}

TEST_F(Effects, TrailFollowsItsBallAndLivesOutItsSparks) {
  layer->scale(0.5);
  ball->setX(100);
  ball->setY(200);
  layer->addTrail(ball);
  // Ten steps of 0.1 make one second, so 6 sparks a second leave six, none of them dead yet.
  for (int i = 0; i < 10; ++i) layer->renderer()->update(0.1);
  auto emitter = layer->renderer()->emitters().at(0);
  EXPECT_EQ(emitter->particles().size(), 6u) << "6 sparks a second";
  EXPECT_NEAR(emitter->x, 100, 1e-9);
  for (auto& p : emitter->particles()) {
    EXPECT_NEAR(p->x, 100, 1e-9);
    EXPECT_LE(p->y, 200) << "sparks rise";
    EXPECT_LE(p->scale, 0.5 + 1e-12);
    EXPECT_GE(p->scale, 0.2 - 1e-12);
  }
  layer->removeTrail(ball.get());
  layer->renderer()->update(0.1);
  EXPECT_EQ(layer->renderer()->emitters().size(), 1u) << "still drawing its sparks";
  // A further 2.5 seconds outlasts the youngest spark; the emitter stays only as long as it has
  // particles.
  for (int i = 0; i < 25; ++i) layer->renderer()->update(0.1);
  EXPECT_TRUE(layer->renderer()->emitters().empty()) << "dropped once the last spark died";
}

TEST_F(Effects, IceBurstsOverlapAndShardsFlyAtTheLevelsScale) {
  layer->scale(0.5);
  layer->hit(100, 100);
  layer->renderer()->update(0.1);
  layer->hit(300, 100);
  ASSERT_EQ(layer->renderer()->emitters().size(), 1u) << "one reusable emitter";
  auto emitter = layer->renderer()->emitters()[0];
  ASSERT_EQ(emitter->particles().size(), 6u);
  int atSecond = 0;
  for (auto& p : emitter->particles()) {
    // The second burst has not been stepped since it was made, so its shards still sit exactly at
    // 300 and the comparison of doubles holds.
    atSecond += p->x == 300;
    EXPECT_DOUBLE_EQ(p->scale, 0.5);
  }
  EXPECT_EQ(atSecond, 3);
  // New shards go to the end of the list: 0 to 2 belong to the first hit, 3 to 5 to the second.
  for (std::size_t i = 3; i < 6; ++i) {
    const auto& p = emitter->particles()[i];
    const double speed = std::hypot(p->velX, p->velY);
    EXPECT_GE(speed, 70 - 1e-9);
    EXPECT_LE(speed, 90 + 1e-9);
  }
}

TEST_F(Effects, DestroyClearsEveryParticleAtOnce) {
  layer->addTrail(ball);
  for (int i = 0; i < 5; ++i) layer->renderer()->update(0.1);
  layer->hit(50, 50);
  // A burst gives three shards, so more than three proves that trail sparks are present too.
  ASSERT_GT(particles(), 3u);
  // TearDown destroys the layer again, so a second call has to be harmless.
  layer->destroy();
  EXPECT_TRUE(layer->renderer()->emitters().empty());
  EXPECT_EQ(layer->renderer()->numChildren(), 0);
  EXPECT_EQ(rt::ParticlePool::size(), 0u);
}
