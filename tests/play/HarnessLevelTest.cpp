// Whole levels of the shipped set played headlessly by a script, as the harness plays them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "HarnessScript.hpp"
#include "LevelRunner.hpp"
#include "StartModes.hpp"
#include "app/GameClasses.hpp"
#include "app/Main.hpp"
#include "core/LevelsReader.hpp"
#include "core/Stats.hpp"
#include "platform/device/AssetLocator.hpp"
#include "platform/display/render/RenderSurface.hpp"
#include "platform/host/HeadlessHost.hpp"
#include "platform/storage/Storage.hpp"
#include "play/GameDialog.hpp"
#include "play/GameState.hpp"
#include "play/Tutorial.hpp"
#include "storage/TempDir.hpp"

namespace {

// Plays levels from the assets on a headless host, steering them with scripted pointer moves,
// presses and waits, and compares the outcome with the progress saved on disk. LevelRun starts a
// level on its own host, runs scripts against it and opens the saved record a second time through
// reread(). The progress tests further down go through the start modes instead and check which
// folder a start uses, makes or refuses. Script times and click points depend on the levels'
// timing and on the panels' layout, so a change to either shows up here.
struct LevelRun {
  // Called by host's initialiser, before the other members exist, so it must not read any of them.
  rt::HeadlessOptions options() {
    rt::HeadlessOptions o;
    o.seed = 1;
    return o;
  }
  // Declared before runner, so it is destroyed after the runner pointer has been released.
  rt::HeadlessHost host{options()};
  std::shared_ptr<LevelRunner> runner;

  // A constructor cannot use ASSERT, so a failed start is recorded and the test goes on; tests
  // check runner before relying on it.
  explicit LevelRun(const std::string& level, const std::filesystem::path& progress = {}) {
    std::string error;
    EXPECT_TRUE(LevelRunner::start(host, level, error, progress)) << error;
    runner = LevelRunner::on(host);
  }
  // Steps are separated by semicolons. A failed ASSERT leaves only this function, and the calling
  // test carries on.
  void script(const std::string& text) {
    rt::HarnessScript s;
    std::string error;
    ASSERT_TRUE(s.parse(text, "test", error, ';')) << error;
    ASSERT_TRUE(s.run(host));
  }
  // Brightness of a pixel of the current frame.
  int brightness(int x, int y) {
    auto frame = host.render();
    const std::uint32_t p = frame->pixel(x, y);
    // Adds the three colour channels and leaves out the top byte, giving 0 to 765: 0xFF8040 in the
    // low bytes makes 255 + 128 + 64 = 447.
    return ((p >> 16) & 0xff) + ((p >> 8) & 0xff) + (p & 0xff);
  }
  // A new Stats on the runner's folder sees what was saved, not what the running game merely holds
  // in memory.
  std::unique_ptr<Stats> reread() const {
    return std::make_unique<Stats>(runner->levelsDocument(),
                                   std::make_shared<rt::Storage>(runner->progressFolder()));
  }
};

TEST(HarnessLevel, AScriptedWinEndsInASavedBestScore) {
  LevelRun run("b1");
  ASSERT_TRUE(run.runner);
  // Taken before any panel is up, as the measure for the dimmed picture: from 400 the later value
  // has to fall below 300.
  const int before = run.brightness(20, 600);
  // The press lasts 0.3 s, less than the half second between shots, so a single ball goes straight
  // up.
  run.script("wait 0.6s; move 292 300; press; wait 0.3s; release; wait 2.5s");
  auto& g = *run.runner->game();
  ASSERT_TRUE(g.levelResult());
  EXPECT_TRUE(g.levelResult()->victory);
  EXPECT_EQ(g.panelShown(), "victory");
  EXPECT_LT(run.brightness(20, 600), before * 3 / 4) << "the dim layer lies over the scene";
  run.script("click 292 453; wait 2");  // NEXT
  // levelResult() tells how the play ended, while the runner's result() tells what was chosen on
  // the panel, so it is read after the click.
  ASSERT_TRUE(run.runner->result());
  EXPECT_TRUE(run.runner->result()->next);
  auto saved = run.reread();
  EXPECT_TRUE(saved->isLevelCompleted("b1"));
  EXPECT_EQ(saved->scoreFor("b1"), 9u);
}

TEST(HarnessLevel, ShotsPiledBelowTheLineLoseTheLevel) {
  LevelRun run("b2");
  // Holding the press straight up for 5 s keeps firing into the same spot until the pile reaches
  // below the bottom line.
  run.script("wait 0.6s; move 292 300; press; wait 5s; release; wait 1s");
  auto& g = *run.runner->game();
  ASSERT_TRUE(g.levelResult());
  EXPECT_FALSE(g.levelResult()->victory);
  EXPECT_EQ(g.panelShown(), "defeat");
  run.script("click 292 421; wait 2");  // RETRY
  ASSERT_TRUE(run.runner->result());
  EXPECT_TRUE(run.runner->result()->restart);
  EXPECT_FALSE(run.reread()->isLevelCompleted("b2"));
}

TEST(HarnessLevel, DecliningMoreBallsLosesTheLevel) {
  LevelRun run("b3");
  // The press outlasts the supply of balls, and the 2.5 s afterwards give the launcher time to
  // report that it is empty.
  run.script("wait 0.6s; move 500 600; press; wait 6s; release; wait 2.5s");
  auto& g = *run.runner->game();
  ASSERT_TRUE(g.buyBallsPopup());
  run.script("click 487 253; wait 1s");
  ASSERT_TRUE(g.levelResult());
  EXPECT_FALSE(g.levelResult()->victory);
  EXPECT_EQ(g.panelShown(), "defeat");
  EXPECT_EQ(run.reread()->gameCoin, 6u);
}

TEST(HarnessLevel, TheFirstLevelTeachesThroughNineteenShots) {
  LevelRun run("l1");
  auto& g = *run.runner->game();
  ASSERT_TRUE(g.tutorialClip());
  // Passes the one-second delay of the first text, after which text 2 is the next.
  run.script("wait 1.1s");
  EXPECT_EQ(g.tutorialClip()->nextText(), 2u);
  // Shots to the left wall, one every 0.5 s while the press is held.
  run.script("move 30 700; press; wait 9.8s; release; wait 1.5s");
  EXPECT_FALSE(g.levelResult()) << "l1 lasts through its lessons";
  EXPECT_EQ(g.tutorialClip()->nextText(), 6u);
  EXPECT_FALSE(g.tutorialClip()->cloudClip()->visible());
}

// A missing document is recorded as a failure, not asserted, because this function has to return a
// value; the read is then tried with the bare file name.
std::shared_ptr<Levels> shippedLevels() {
  auto document = rt::AssetLocator::find("levels/levels.xml");
  if (!document) ADD_FAILURE() << "the levels document levels/levels.xml is not among the assets";
  return LevelsReader::readFile(document ? *document : "levels.xml");
}

// The progress the started game plays on: the level runner's, or the whole game's.
std::shared_ptr<Stats> progressOn(rt::HeadlessHost& host) {
  if (auto runner = LevelRunner::on(host)) return runner->progress();
  for (const auto& child : host.stage()->children())
    if (auto main = std::dynamic_pointer_cast<Main>(child)) return main->progress();
  // Neither a runner nor a Main was found; the caller asserts on the null.
  return nullptr;
}

struct Start {
  const char* option;
  const char* argument;
};
// Both the test of a usable folder and the test of an impossible one run through this list, so a
// start added here has to satisfy both.
const Start gameStarts[] = {{"level", "b1"}, {"game", "b1"}, {"screen", "map"}};

// With a progress folder given, each game start plays on the record seeded there, and the folder
// and its record outlive the run.
TEST(HarnessProgress, GameStartsPlayOnTheGivenRecordAndKeepIt) {
  auto levels = shippedLevels();
  for (const Start& start : gameStarts) {
    // A new folder for each start, so that no start can live on the record of the one before.
    TempDir dir;
    const std::filesystem::path folder = dir.path() / "progress";
    {
      // This Stats is gone before the host starts, so the 41 coins can reach the game only through
      // the folder.
      Stats seeded(levels, std::make_shared<rt::Storage>(folder));
      seeded.gameCoin = 41;
      seeded.saveCoin();
    }
    {
      rt::HeadlessOptions options;
      options.seed = 1;
      rt::HeadlessHost host(options);
      GameClasses::registerWith(host.library());
      rt::StartModes modes;
      rt::registerStartModes(modes);
      modes.setProgressFolder(folder);
      std::string error;
      ASSERT_TRUE(modes.find(start.option)->start(host, start.argument, error))
          << start.option << ": " << error;
      auto progress = progressOn(host);
      ASSERT_TRUE(progress) << start.option;
      EXPECT_EQ(progress->gameCoin, 41u) << start.option;
      // Lets the game run a little, so that a start which overwrote the record early would show in
      // the reading below.
      host.frames(10);
    }
    EXPECT_TRUE(std::filesystem::is_directory(folder)) << start.option << ": the folder is kept";
    // Read by a new Stats after the host has been destroyed.
    EXPECT_EQ(Stats(levels, std::make_shared<rt::Storage>(folder)).gameCoin, 41u) << start.option;
  }
}

TEST(HarnessProgress, AMissingFolderIsMadeAndTheRunSavesIntoIt) {
  TempDir dir;
  // Neither new nor progress exists yet, so the start has to make both levels of the path.
  const std::filesystem::path folder = dir.path() / "new" / "progress";
  {
    LevelRun run("b1", folder);
    ASSERT_TRUE(run.runner);
    EXPECT_EQ(run.runner->progressFolder(), folder);
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    run.script("wait 0.6s; move 292 300; press; wait 0.3s; release; wait 2.5s; click 292 453; wait 2");
    ASSERT_TRUE(run.runner->result());
  }
  ASSERT_TRUE(std::filesystem::is_directory(folder)) << "the folder outlives the run";
  Stats saved(shippedLevels(), std::make_shared<rt::Storage>(folder));
  EXPECT_TRUE(saved.isLevelCompleted("b1"));
  EXPECT_EQ(saved.scoreFor("b1"), 9u);
}

TEST(HarnessProgress, AFolderThatCannotBeMadeStopsTheStartWithItsName) {
  TempDir dir;
  // A regular file stands where the parent folder would have to be, so no folder can be made under
  // it.
  const std::filesystem::path blocker = dir.path() / "file";
  // The stream is a temporary and closes at the end of the statement, so the file is complete
  // before the first start.
  std::ofstream(blocker) << "not a folder";
  for (const Start& start : gameStarts) {
    rt::HeadlessHost host;
    rt::StartModes modes;
    rt::registerStartModes(modes);
    modes.setProgressFolder(blocker / "progress");
    std::string error;
    EXPECT_FALSE(modes.find(start.option)->start(host, start.argument, error)) << start.option;
    EXPECT_NE(error.find((blocker / "progress").string()), std::string::npos) << error;
  }
}

}  // namespace
