#pragma once
// A play screen on a small levels document and layouts built in code: the game's art with the
// front end's and the play screen's code classes, progress on a fresh directory, the state on a
// stage, and frames that move the clock, the state and the stage together.
#include <memory>
#include <string>

#include "board/BallWorld.hpp"
#include "board/BitmapCache.hpp"
#include "board/BoardFixture.hpp"
#include "core/LevelsReader.hpp"
#include "core/Stats.hpp"
#include "frontend/FrontendClasses.hpp"
#include "platform/device/AdService.hpp"
#include "platform/device/LocalAdService.hpp"
#include "platform/device/UrlOpener.hpp"
#include "platform/display/TextField.hpp"
#include "platform/storage/Storage.hpp"
#include "play/ChildPath.hpp"
#include "play/GameDialog.hpp"
#include "play/GameState.hpp"
#include "play/PlayClasses.hpp"
#include "play/PlayFixture.hpp"
#include "storage/TempDir.hpp"

namespace playtest {

inline rt::ClipLibrary& gameLibrary() {
  static rt::ClipLibrary* lib = [] {
    auto* l = new rt::ClipLibrary();
    FrontendClasses::registerWith(*l);
    PlayClasses::registerWith(*l);
    loadGameArt(*l);
    return l;
  }();
  return *lib;
}

// l1 teaches; l3 has a gold score of 3; l4 asks for advertisements; l5 is cold with three forecasts
// and no gravity element; l6 is a warm, heavy level.
inline const char* LEVELS = R"(<levels>
<level name="l1"><balls><count>40</count><set>3</set></balls><weather><forecast><temperature>0</temperature><percent>0</percent></forecast></weather></level>
<level name="l2"><balls><count>40</count><set>5</set></balls><gravity>1</gravity><weather><forecast><temperature>0</temperature><percent>0</percent></forecast></weather></level>
<level name="l3"><balls><count>12</count><set>7</set></balls><weather><forecast><temperature>0</temperature><percent>0</percent></forecast></weather></level>
<level name="l4"><balls><count>40</count><set>9</set></balls><weather><forecast><temperature>0</temperature><percent>0</percent></forecast></weather></level>
<level name="l5"><balls><count>40</count><set>2</set></balls><weather><forecast><temperature>-0.1</temperature><percent>0</percent></forecast><forecast><temperature>0.5</temperature><percent>25</percent></forecast><forecast><temperature>1</temperature><percent>55</percent></forecast></weather></level>
<level name="l6"><balls><count>2</count><set>4</set></balls><gravity>1.5</gravity><weather><forecast><temperature>0.3</temperature><percent>0</percent></forecast></weather></level>
</levels>)";

// Layout coordinates: the launcher stands at (292, 800), the bottom line at 755.
namespace layouts {

// Two red balls under a glue beam above the launcher: one red shot straight up wins.
inline std::shared_ptr<rt::MovieClip> twoRed() {
  auto layout = std::make_shared<rt::MovieClip>();
  fixture::box(layout, "glue", 292, 100, 100, 20);
  fixture::ball(layout, 276, 110 + fixture::R, fixture::RED);
  fixture::ball(layout, 308, 110 + fixture::R, fixture::RED);
  return layout;
}

// A row of pairs in three colours under a long beam: many shots before anything is won.
inline std::shared_ptr<rt::MovieClip> row() {
  auto layout = std::make_shared<rt::MovieClip>();
  fixture::box(layout, "glue", 292, 100, 560, 20);
  const std::uint32_t colors[] = {fixture::RED, fixture::BLUE, fixture::GREEN};
  for (int i = 0; i < 16; ++i) fixture::ball(layout, 52 + 32 * i, 110 + fixture::R, colors[(i / 2) % 3]);
  return layout;
}

// One blue ball far to the left and red ones above the launcher.
inline std::shared_ptr<rt::MovieClip> blueAside() {
  auto layout = std::make_shared<rt::MovieClip>();
  fixture::box(layout, "glue", 292, 100, 100, 20);
  fixture::ball(layout, 276, 110 + fixture::R, fixture::RED);
  fixture::ball(layout, 308, 110 + fixture::R, fixture::RED);
  fixture::box(layout, "glue", 60, 100, 40, 20);
  fixture::ball(layout, 60, 110 + fixture::R, fixture::BLUE);
  return layout;
}

// A ball glued below the bottom line, and others above.
inline std::shared_ptr<rt::MovieClip> belowLine() {
  auto layout = row();
  fixture::box(layout, "glue", 60, 760, 40, 20);
  fixture::ball(layout, 60, 770 + fixture::R, fixture::RED);
  return layout;
}

}  // namespace layouts

class GameTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    BitmapCache::setLibrary(&gameLibrary());
    // Store pages are recorded, never opened; the advertising stand-in starts afresh.
    auto recorder = std::make_unique<rt::RecordingUrlOpener>();
    urls = recorder.get();
    rt::UrlOpener::replaceShared(std::move(recorder));
    rt::AdService::replaceShared(nullptr);
    levels = LevelsReader::read(LEVELS, "play-test.xml");
    stats = openStats();
  }
  void TearDown() override {
    if (game && !exited) game->Exit();
    if (game) stage->removeChild(game);
    game.reset();
    PlayTest::TearDown();
  }
  std::shared_ptr<Stats> openStats() {
    return std::make_shared<Stats>(levels, std::make_shared<rt::Storage>(dir.path()));
  }

  GameState& start(const std::string& level, std::shared_ptr<rt::MovieClip> layout = layouts::row()) {
    game = std::make_shared<GameState>(level, std::move(layout), stats, gameLibrary());
    stage->addChild(game);
    game->Enter();
    return *game;
  }
  void exit() {
    game->Exit();
    exited = true;
  }
  // Exits the state and takes it off the stage, for a test that plays another level next.
  void finish() {
    if (!exited) game->Exit();
    stage->removeChild(game);
    game.reset();
    exited = false;
  }

  // One frame of the game: the clock with its timers and tweens, the state, the stage.
  std::optional<StateResult> frame(double dt = 1.0 / 35) {
    tick(dt);
    auto r = game->Update(dt);
    stage->advanceFrame();
    return r;
  }
  std::optional<StateResult> play(double seconds, double dt = 1.0 / 35) {
    std::optional<StateResult> r;
    const int frames = static_cast<int>(seconds / dt + 0.5);
    for (int i = 0; i < frames; ++i) r = frame(dt);
    return r;
  }

  // A press and release on a point of the stage.
  void click(double x, double y) {
    stage->pointerMove(x, y);
    stage->pointerDown(x, y);
    stage->pointerUp(x, y);
  }
  // The stage position of a named descendant of the state.
  rt::Point where(const std::shared_ptr<rt::DisplayObject>& object) const {
    return object->localToGlobal({0, 0});
  }
  void clickOn(const std::shared_ptr<rt::DisplayObject>& object) {
    auto b = object->getBounds(stage.get());
    click(b.x + b.width / 2, b.y + b.height / 2);
  }
  // Aims at (x, y), holds the press until a shot has gone, and releases.
  void shoot(double x = 292, double y = 300) {
    stage->pointerMove(x, y);
    stage->pointerDown(x, y);
    auto& cannon = game->launcher();
    const auto before = cannon.balls();
    for (int i = 0; i < 60 && cannon.balls() == before; ++i) frame();
    stage->pointerUp(x, y);
  }

  TempDir dir;
  std::shared_ptr<Levels> levels;
  std::shared_ptr<Stats> stats;
  std::shared_ptr<GameState> game;
  bool exited = false;
  rt::RecordingUrlOpener* urls = nullptr;
};

}  // namespace playtest
