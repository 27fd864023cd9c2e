// Frame cost of the renderer: a full-screen vector background plus 150 ball bitmaps that share
// cached drawings (six colours, sub-pixel at scale 0.99, smoothed), at the design size and at a
// phone-sized window. With FROSTPOP_ASSETS pointing at assets holding the scene art, the scene's
// own background ("SceneBackground") is measured as well.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/display/Bitmap.hpp"
#include "platform/display/Shape.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/display/Stage.hpp"
#include "platform/display/TextField.hpp"
#include "platform/display/render/Renderer.hpp"
#include "platform/host/HostRuntime.hpp"
#include "platform/library/ClipLibrary.hpp"

namespace {

using namespace rt;

std::shared_ptr<Gradient> gradient(Gradient::Type type, std::vector<GradientStop> stops) {
  auto g = std::make_shared<Gradient>();
  g->type = type;
  g->stops = std::move(stops);
  if (type == Gradient::Type::Linear) {
    g->x1 = 0, g->y1 = 0, g->x2 = 0, g->y2 = 1;
  } else {
    g->cx = g->cy = 0.5, g->r = 0.5, g->fx = 0.35, g->fy = 0.3;
  }
  return g;
}

// A dusk sky, three rows of hills, a window frame and a scatter of snowflakes.
std::shared_ptr<DisplayObject> vectorBackground() {
  auto bg = std::make_shared<Sprite>();
  auto sky = std::make_shared<Shape>();
  sky->graphics().beginGradientFill(
      gradient(Gradient::Type::Linear, {{0, 0x0b1a3a, 1}, {0.6, 0x2a4a86, 1}, {1, 0x8fb4e0, 1}}));
  sky->graphics().drawRect(0, 0, 584, 853);
  bg->addChild(sky);
  std::uint32_t hillColours[] = {0x3a5c94, 0x6f93c8, 0xdfe9f6};
  for (int row = 0; row < 3; ++row) {
    auto hills = std::make_shared<Shape>();
    auto& g = hills->graphics();
    g.beginFill(hillColours[row]);
    double base = 520 + row * 90;
    g.moveTo(0, 853);
    g.lineTo(0, base);
    for (int i = 0; i < 6; ++i)
      g.cubicCurveTo(i * 100 + 30, base - 60 + row * 10, i * 100 + 70, base - 40, (i + 1) * 100, base);
    g.lineTo(584, 853);
    bg->addChild(hills);
  }
  auto frame = std::make_shared<Shape>();
  frame->graphics().lineStyle(14, 0x6b3e1f);
  frame->graphics().drawRoundRect(40, 60, 504, 600, 60, 60);
  frame->graphics().lineStyle(6, 0x4a2a12);
  frame->graphics().moveTo(292, 60);
  frame->graphics().lineTo(292, 660);
  bg->addChild(frame);
  auto snow = std::make_shared<Shape>();
  snow->graphics().beginFill(0xffffff, 0.8);
  for (int i = 0; i < 60; ++i) snow->graphics().drawCircle((i * 97) % 584, (i * 211) % 853, 1.5 + (i % 3));
  bg->addChild(snow);
  return bg;
}

// One cached drawing per colour, as the ball picture cache makes them: 32 pixels at scale 1.
std::vector<std::shared_ptr<BitmapData>> ballDrawings(double scale) {
  std::vector<std::shared_ptr<BitmapData>> drawings;
  auto gloss =
      gradient(Gradient::Type::Radial, {{0, 0xffffff, 0.9}, {0.5, 0xffffff, 0.15}, {1, 0xffffff, 0}});
  for (std::uint32_t colour : {0xE8412Cu, 0xF59A23u, 0xF6D32Du, 0x3FB34Fu, 0x2F7CE0u, 0x9A4FD0u}) {
    auto ball = std::make_shared<Sprite>();
    ball->graphics().beginFill(colour);
    ball->graphics().drawCircle(0, 0, 16);
    ball->graphics().beginGradientFill(gloss);
    ball->graphics().drawCircle(0, 0, 16);
    int w = static_cast<int>(32 * scale);
    auto data = std::make_shared<BitmapData>(w + 4, w + 4, true, 0);
    data->draw(*ball, Matrix::translation(w / 2.0 + 2, w / 2.0 + 2) * Matrix::scaling(scale, scale));
    drawings.push_back(data);
  }
  return drawings;
}

std::shared_ptr<Stage> scene(std::shared_ptr<DisplayObject> background, bool cacheBackground) {
  Renderer::install();
  auto stage = Stage::create();
  background->setCacheAsBitmap(cacheBackground);
  stage->addChild(background);
  auto layer = std::make_shared<Sprite>();
  auto drawings = ballDrawings(1.0);
  for (int i = 0; i < 150; ++i) {
    int row = i / 15, col = i % 15;
    auto view = std::make_shared<Sprite>();
    view->setX(40 + col * 34 + (row % 2) * 17 + 0.37);
    view->setY(60 + row * 29.4 + 0.61);
    auto bitmap = std::make_shared<Bitmap>(drawings[(i * 7) % 6], PixelSnapping::Never, true);
    bitmap->setScale(0.99);
    bitmap->setX(-bitmap->width() / 2);
    bitmap->setY(-bitmap->height() / 2);
    view->addChild(bitmap);
    layer->addChild(view);
  }
  stage->addChild(layer);
  return stage;
}

// Frames of a stage at the size given by the benchmark's arguments. With `keep` off every frame
// draws everything afresh, as if every object moved each frame. With `changes` each frame is
// drawn over the last one by what changed (as the hosts draw), and the share of the surface
// redrawn is counted.
void renderFrames(benchmark::State& state, const std::shared_ptr<Stage>& stage, bool keep = true,
                  bool play = false, bool changes = false) {
  int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  RenderSurface surface(w, h);
  Renderer renderer;
  renderer.setAutoCache(keep);
  renderer.renderStage(*stage, surface);
  double redrawn = 0;
  for (auto _ : state) {
    if (play) stage->advanceFrame();
    if (changes) {
      for (const auto& r : renderer.renderStageChanges(*stage, surface))
        redrawn += static_cast<double>(r.width) * r.height / (static_cast<double>(w) * h);
    } else {
      renderer.renderStage(*stage, surface);
    }
    benchmark::DoNotOptimize(surface.data());
  }
  if (changes)
    state.counters["redrawn_share"] = benchmark::Counter(redrawn, benchmark::Counter::kAvgIterations);
}

// Everything drawn afresh each frame; the background cached by its flag; a still frame.
void BM_VectorBackgroundAnd150Balls(benchmark::State& state) {
  renderFrames(state, scene(vectorBackground(), false), false);
}
void BM_CachedBackgroundAnd150Balls(benchmark::State& state) {
  renderFrames(state, scene(vectorBackground(), true), false);
}
void BM_StillVectorBackgroundAnd150Balls(benchmark::State& state) {
  renderFrames(state, scene(vectorBackground(), false), true);
}

void sceneArt(benchmark::State& state, bool cached, bool keep = false) {
  ClipLibrary library;
  library.loadFolders(HostRuntime::defaultClipFolders());
  auto art = library.create("SceneBackground");
  if (!art) {
    state.SkipWithError("no SceneBackground clip in the asset folders");
    return;
  }
  renderFrames(state, scene(art, cached), keep);
}
void BM_SceneArtAnd150Balls(benchmark::State& state) { sceneArt(state, false); }
void BM_CachedSceneArtAnd150Balls(benchmark::State& state) { sceneArt(state, true); }
void BM_StillSceneArtAnd150Balls(benchmark::State& state) { sceneArt(state, false, true); }

// A whole screen of the game's art as it stands after loading (nothing cached by code).
void screenArt(benchmark::State& state, const char* className, bool keep, bool play = false,
               bool changes = false) {
  Renderer::install();
  ClipLibrary library;
  library.loadFolders(HostRuntime::defaultClipFolders());
  auto art = library.create(className);
  if (!art) {
    state.SkipWithError("the clip class is not in the asset folders");
    return;
  }
  auto stage = Stage::create();
  stage->addChild(art);
  renderFrames(state, stage, keep, play, changes);
}
void BM_MenuScreen(benchmark::State& state) { screenArt(state, "MenuScreen", false); }
void BM_GameScene(benchmark::State& state) { screenArt(state, "GameScene", false); }
void BM_MapScreen(benchmark::State& state) { screenArt(state, "MapScreen", false); }
void BM_StillMenuScreen(benchmark::State& state) { screenArt(state, "MenuScreen", true); }
void BM_StillGameScene(benchmark::State& state) { screenArt(state, "GameScene", true); }
// The screens with their clips playing (snow falling, lights twinkling), as the game shows them.
void BM_PlayingMenuScreen(benchmark::State& state) { screenArt(state, "MenuScreen", true, true); }
void BM_PlayingGameScene(benchmark::State& state) { screenArt(state, "GameScene", true, true); }
void BM_PlayingMapScreen(benchmark::State& state) { screenArt(state, "MapScreen", true, true); }
// The same drawn by their changes: only what the playing clips changed is redrawn.
void BM_PlayingMenuScreenByChanges(benchmark::State& state) {
  screenArt(state, "MenuScreen", true, true, true);
}
void BM_PlayingGameSceneByChanges(benchmark::State& state) {
  screenArt(state, "GameScene", true, true, true);
}
void BM_PlayingMapScreenByChanges(benchmark::State& state) {
  screenArt(state, "MapScreen", true, true, true);
}
// 150 balls of which one moves a pixel each frame, drawn by their changes.
void BM_OneBallMovingOf150ByChanges(benchmark::State& state) {
  auto stage = scene(vectorBackground(), false);
  auto layer = std::static_pointer_cast<Sprite>(stage->getChildAt(1));
  auto ball = layer->getChildAt(70);
  int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  RenderSurface surface(w, h);
  Renderer renderer;
  renderer.renderStageChanges(*stage, surface);
  int step = 0;
  for (auto _ : state) {
    ball->setX(ball->x() + ((step++ / 20) % 2 ? -1 : 1));
    benchmark::DoNotOptimize(renderer.renderStageChanges(*stage, surface).size());
  }
}

void BM_DrawBallIntoBitmap(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(ballDrawings(0.5));
}

#define SIZES Args({584, 853})->Args({1080, 1577})->Unit(benchmark::kMillisecond)->UseRealTime()
BENCHMARK(BM_VectorBackgroundAnd150Balls)->SIZES;
BENCHMARK(BM_CachedBackgroundAnd150Balls)->SIZES;
BENCHMARK(BM_StillVectorBackgroundAnd150Balls)->SIZES;
BENCHMARK(BM_SceneArtAnd150Balls)->SIZES;
BENCHMARK(BM_CachedSceneArtAnd150Balls)->SIZES;
BENCHMARK(BM_StillSceneArtAnd150Balls)->SIZES;
BENCHMARK(BM_MenuScreen)->SIZES;
BENCHMARK(BM_GameScene)->SIZES;
BENCHMARK(BM_MapScreen)->SIZES;
BENCHMARK(BM_StillMenuScreen)->SIZES;
BENCHMARK(BM_StillGameScene)->SIZES;
BENCHMARK(BM_PlayingMenuScreen)->SIZES;
BENCHMARK(BM_PlayingGameScene)->SIZES;
BENCHMARK(BM_PlayingMapScreen)->SIZES;
BENCHMARK(BM_PlayingMenuScreenByChanges)->SIZES;
BENCHMARK(BM_PlayingGameSceneByChanges)->SIZES;
BENCHMARK(BM_PlayingMapScreenByChanges)->SIZES;
BENCHMARK(BM_OneBallMovingOf150ByChanges)->SIZES;
BENCHMARK(BM_DrawBallIntoBitmap)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {
void BM_BallsOnly(benchmark::State& state) {
  auto empty = std::make_shared<rt::Sprite>();
  renderFrames(state, scene(empty, false), false);
}
BENCHMARK(BM_BallsOnly)->SIZES;

// 150 balls, each at a sub-pixel place of its own as a level's layout puts them: still, and
// all drifting by a fraction of a pixel every frame (nothing drawn twice at one place).
std::shared_ptr<Stage> scatteredBalls() {
  auto stage = scene(std::make_shared<rt::Sprite>(), false);
  auto layer = std::static_pointer_cast<rt::DisplayObjectContainer>(stage->getChildAt(1));
  for (int i = 0; i < layer->numChildren(); ++i) {
    auto view = layer->getChildAt(i);
    view->setX(std::floor(view->x()) + std::fmod(i * 0.618034, 1.0));
    view->setY(std::floor(view->y()) + std::fmod(i * 0.414214, 1.0));
  }
  return stage;
}
void BM_ScatteredBallsOnly(benchmark::State& state) { renderFrames(state, scatteredBalls(), false); }
void BM_DriftingBallsOnly(benchmark::State& state) {
  auto stage = scatteredBalls();
  auto layer = std::static_pointer_cast<rt::DisplayObjectContainer>(stage->getChildAt(1));
  int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  rt::RenderSurface surface(w, h);
  rt::Renderer renderer;
  renderer.setAutoCache(false);
  std::vector<double> ys;
  for (int i = 0; i < layer->numChildren(); ++i) ys.push_back(layer->getChildAt(i)->y());
  int frame = 0;
  for (auto _ : state) {
    const double drift = std::fmod(++frame * 0.379, 3.0);
    for (int i = 0; i < layer->numChildren(); ++i) layer->getChildAt(i)->setY(ys[i] + drift);
    renderer.renderStage(*stage, surface);
    benchmark::DoNotOptimize(surface.data());
  }
}
BENCHMARK(BM_ScatteredBallsOnly)->SIZES;
BENCHMARK(BM_DriftingBallsOnly)->SIZES;
}  // namespace

namespace {
// Fifty outlined titles, drawn afresh each frame.
void BM_FiftyTexts(benchmark::State& state) {
  rt::Renderer::install();
  auto stage = rt::Stage::create();
  for (int i = 0; i < 50; ++i) {
    auto t = std::make_shared<rt::TextField>(584, 40);
    rt::TextFormat f;
    f.size = 28;
    f.bold = true;
    f.align = rt::TextAlign::Center;
    f.color = i % 2 ? 0xffffff : 0x16264f;
    t->setFormat(f);
    t->setText(i % 3 ? "Pop the frosty baubles!" : "开始游戏");
    t->setY((i * 17) % 800);
    stage->addChild(t);
  }
  renderFrames(state, stage, false);
}
BENCHMARK(BM_FiftyTexts)->SIZES;
}  // namespace
BENCHMARK_MAIN();
