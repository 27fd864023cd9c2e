// Frame cost of the ball board beside a raw physics step of the same bodies and joints, and
// the cost of a bitmap-cache hit.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "BoardLayouts.hpp"
#include "board/Ball.hpp"
#include "board/BallView.hpp"
#include "board/BallWorld.hpp"
#include "board/BitmapCache.hpp"
#include "board/EffectsLayer.hpp"
#include "platform/anim/Anim.hpp"
#include "platform/display/Bitmap.hpp"
#include "platform/display/MovieClip.hpp"

namespace {
using bench::Board;

// Board's constructor builds the cluster and runs 70 settling frames before the timed loop, so
// neither is in the figure. One board serves the whole loop: each iteration goes on from the state
// the last one left.
void boardFrame(benchmark::State& state, double dt) {
  Board board(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
              static_cast<double>(state.range(2)));
  state.counters["joints0"] = static_cast<double>(board.world->physics()->GetJointCount());
  for (auto _ : state) board.frame(dt);
  // Read after the loop; against joints0 it shows whether the load changed while it was being
  // timed.
  state.counters["balls"] = static_cast<double>(board.world->balls().size());
  state.counters["joints"] = static_cast<double>(board.world->physics()->GetJointCount());
}

void BM_BoardUpdateFrame35(benchmark::State& state) { boardFrame(state, 1.0 / 35); }
void BM_BoardUpdateOneStep(benchmark::State& state) { boardFrame(state, BallWorld::PHYSICS_STEP); }

void BM_RawStep(benchmark::State& state) {
  Board board(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
              static_cast<double>(state.range(2)));
  b2World* physics = board.world->physics();
  state.counters["joints0"] = static_cast<double>(physics->GetJointCount());
  // Steps Box2D directly, with 7 velocity and 7 position iterations, so neither Anim's frame nor
  // BallWorld::update is in the time. The step length equals BM_BoardUpdateOneStep's dt, which
  // makes the two comparable.
  for (auto _ : state) physics->Step(static_cast<float>(BallWorld::PHYSICS_STEP), 7, 7);
  state.counters["joints"] = static_cast<double>(physics->GetJointCount());
}

// balls, per row, temperature (0 frozen, 1 thawed and hanging)
#define BOARD_ARGS ->Args({200, 14, 0})->Args({200, 14, 1})->Args({1000, 36, 0})->Args({1000, 36, 1})
// The macro opens with an arrow and so continues this registration. Its 200 balls at 14 a row give
// 14 full rows and one of 4.
BENCHMARK(BM_BoardUpdateFrame35) BOARD_ARGS;
BENCHMARK(BM_BoardUpdateOneStep) BOARD_ARGS;
BENCHMARK(BM_RawStep) BOARD_ARGS;

void BM_BitmapCacheHit(benchmark::State& state) {
  // Fills the cache entry before timing; the key must match the loop's, or the first iteration
  // would be a miss.
  BitmapCache::getBitmap("BallClip", true, 1, 0xE8412C);
  for (auto _ : state) benchmark::DoNotOptimize(BitmapCache::getBitmap("BallClip", true, 1, 0xE8412C));
}
BENCHMARK(BM_BitmapCacheHit);

void BM_BallViewMade(benchmark::State& state) {
  rt::Anim::reset();
  // The view is a temporary, so its destruction is timed too.
  for (auto _ : state) benchmark::DoNotOptimize(std::make_shared<BallView>(0xE8412C, 32, 1, true));
}
BENCHMARK(BM_BallViewMade);
}  // namespace

BENCHMARK_MAIN();
