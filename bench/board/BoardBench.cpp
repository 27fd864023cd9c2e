// Frame cost of the ball board beside a raw physics step of the same bodies and joints, and
// the cost of a bitmap-cache hit.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "board/Ball.hpp"
#include "board/BallView.hpp"
#include "board/BallWorld.hpp"
#include "board/BitmapCache.hpp"
#include "board/EffectsLayer.hpp"
#include "platform/anim/Anim.hpp"
#include "platform/display/Bitmap.hpp"
#include "platform/display/MovieClip.hpp"

namespace {
constexpr std::uint32_t COLOURS[] = {0xE8412C, 0xF59A23, 0xF6D32D, 0x3FB34F, 0x2F7CE0, 0x9A4FD0};

// A hex cluster of `count` balls, `perRow` to a row, hanging from a glue bar along its top.
std::shared_ptr<rt::MovieClip> cluster(int count, int perRow) {
  auto layout = std::make_shared<rt::MovieClip>();
  const double width = perRow * 32.0;
  auto glue = std::make_shared<rt::MovieClip>();
  glue->setName("glue");
  glue->setX(20 + width / 2);
  glue->setY(30);
  glue->graphics().beginFill(0x808080);
  glue->graphics().drawRect(-width / 2 - 16, -10, width + 32, 20);
  glue->graphics().endFill();
  layout->addChild(glue);
  for (int i = 0; i < count; ++i) {
    const int row = i / perRow, col = i % perRow;
    auto b = std::make_shared<rt::MovieClip>();
    b->setName("ball");
    b->setX(36 + col * 32.0 + (row % 2 ? 16 : 0));
    b->setY(56 + row * 27.7);
    b->graphics().beginFill(0xffffff);
    b->graphics().drawCircle(0, 0, 16);
    b->graphics().endFill();
    b->setColorTransform(rt::ColorTransform::tint(COLOURS[(row * 7 + col * 3) % 6]));
    layout->addChild(b);
  }
  return layout;
}

struct Board {
  Board(int count, int perRow, double temperature) {
    rt::Anim::reset();
    rt::Anim::random().seed(1);
    layout = cluster(count, perRow);
    effects = std::make_shared<EffectsLayer>();
    // A bottom line far below: the whole cluster lies in the warm share of a warm board.
    world = std::make_shared<BallWorld>(layout, 4000, 3, temperature, 1, effects.get());
    world->load();
    for (int i = 0; i < 70; ++i) frame(1.0 / 35);  // two seconds to settle
  }
  ~Board() {
    world->destroy();
    effects->destroy();
  }
  void frame(double dt) {
    rt::Anim::clock().advance(dt * 1000);
    rt::Anim::frame();
    world->update(dt);
  }
  std::shared_ptr<rt::MovieClip> layout;
  std::shared_ptr<EffectsLayer> effects;
  std::shared_ptr<BallWorld> world;
};

void boardFrame(benchmark::State& state, double dt) {
  Board board(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
              static_cast<double>(state.range(2)));
  state.counters["joints0"] = static_cast<double>(board.world->physics()->GetJointCount());
  for (auto _ : state) board.frame(dt);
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
  for (auto _ : state) physics->Step(static_cast<float>(BallWorld::PHYSICS_STEP), 7, 7);
  state.counters["joints"] = static_cast<double>(physics->GetJointCount());
}

// balls, per row, temperature (0 frozen, 1 thawed and hanging)
#define BOARD_ARGS ->Args({200, 14, 0})->Args({200, 14, 1})->Args({1000, 36, 0})->Args({1000, 36, 1})
BENCHMARK(BM_BoardUpdateFrame35) BOARD_ARGS;
BENCHMARK(BM_BoardUpdateOneStep) BOARD_ARGS;
BENCHMARK(BM_RawStep) BOARD_ARGS;

void BM_BitmapCacheHit(benchmark::State& state) {
  BitmapCache::getBitmap("BallClip", true, 1, 0xE8412C);
  for (auto _ : state) benchmark::DoNotOptimize(BitmapCache::getBitmap("BallClip", true, 1, 0xE8412C));
}
BENCHMARK(BM_BitmapCacheHit);

void BM_BallViewMade(benchmark::State& state) {
  rt::Anim::reset();
  for (auto _ : state) benchmark::DoNotOptimize(std::make_shared<BallView>(0xE8412C, 32, 1, true));
}
BENCHMARK(BM_BallViewMade);
}  // namespace

BENCHMARK_MAIN();
