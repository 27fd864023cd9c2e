// Frame costs of the display list without drawing: stepping a stage full of clips, finding the
// pointer's target, measuring bounds, and making clips from the library.
#include <benchmark/benchmark.h>

#include "platform/display/Shape.hpp"
#include "platform/display/Stage.hpp"
#include "platform/library/ClipLibrary.hpp"

namespace {

// Ball has a Diffuse nested between its two circles, so making one Ball makes a child clip as
// well. Only Spinner has two key frames, with a motion tween between frames 1 and 30.
const char* CLIPS = R"xml(<library>
  <clip class="Ball">
    <circle r="16" cy="1" fill="#000" fill-opacity="0.25"/>
    <place class="Diffuse" name="diffuse"/>
    <circle r="16" fill="#fff" fill-opacity="0.3"/>
  </clip>
  <clip class="Diffuse"><circle r="16" fill="#ccc"/></clip>
  <clip class="Spinner">
    <layer>
      <key frame="1" tween="motion" ease="quadOut"><place class="Ball" name="b" rotation="0"/></key>
      <key frame="30"><place class="Ball" name="b" rotation="180" x="20"/></key>
    </layer>
  </clip>
</library>)xml";

struct Scene {
  rt::ClipLibrary lib;
  std::shared_ptr<rt::Stage> stage = rt::Stage::create();
  explicit Scene(int clips) {
    lib.loadString(CLIPS, "bench.xml");
    // Every tenth clip is a Spinner: 100 clips give 10 Spinners and 90 Balls.
    for (int i = 0; i < clips; ++i) {
      auto c = lib.createClip(i % 10 == 0 ? "Spinner" : "Ball");
      // The multipliers scatter the clips the same way in every run, with x within 20 to 559 and y
      // within 20 to 819. Clip 15, for example, gets x = 20 + 555 % 540 = 35.
      c->setX(20 + (i * 37) % 540);
      c->setY(20 + (i * 53) % 800);
      stage->addChild(c);
    }
  }
};

void BM_AdvanceFrame(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));
  for (auto _ : state) scene.stage->advanceFrame();
}
BENCHMARK(BM_AdvanceFrame)->Arg(100)->Arg(400);

void BM_HitTarget(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));
  double x = 0;
  for (auto _ : state) {
    // The pointer sweeps right along y = 400 in steps of 7.3 and returns to 0 once x has passed
    // 580.
    x = x > 580 ? 0 : x + 7.3;
    benchmark::DoNotOptimize(scene.stage->hitTarget(x, 400));
  }
}
BENCHMARK(BM_HitTarget)->Arg(100)->Arg(400);

void BM_StageBounds(benchmark::State& state) {
  Scene scene(400);
  for (auto _ : state) benchmark::DoNotOptimize(scene.stage->getBounds(scene.stage.get()));
}
BENCHMARK(BM_StageBounds);

void BM_CreateClip(benchmark::State& state) {
  Scene scene(0);
  // The returned clip is let go inside the loop, so that release is timed too.
  for (auto _ : state) benchmark::DoNotOptimize(scene.lib.createClip("Ball"));
}
BENCHMARK(BM_CreateClip);

}  // namespace

BENCHMARK_MAIN();
