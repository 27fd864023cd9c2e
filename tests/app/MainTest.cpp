// Main's shell and flow on a bare stage: the order of a switch at once and of a faded one, the
// child index of each new screen, the first frame, the frame time after a fade, and the start-up
// that ties the progress to the sounds and the game event bus.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "app/Main.hpp"
#include "core/GameEvent.hpp"
#include "core/GlobalDispatcher.hpp"
#include "core/LevelsError.hpp"
#include "core/LevelsReader.hpp"
#include "core/Sounds.hpp"
#include "core/Stats.hpp"
#include "frontend/BoosterPopup.hpp"
#include "frontend/FrontendClasses.hpp"
#include "glue/iosAd.hpp"
#include "platform/anim/Anim.hpp"
#include "platform/display/Stage.hpp"
#include "platform/library/ClipLibrary.hpp"
#include "platform/storage/Storage.hpp"
#include "storage/TempDir.hpp"

namespace {

// The tests that open a second Stats over Main's saves read this same text, so both sides work
// from the same two levels.
const char* kLevels = R"(<levels>
  <level name="l1"><balls><count>40</count></balls><weather><forecast><temperature>0</temperature><percent>100</percent></forecast></weather></level>
  <level name="l2"><balls><count>40</count></balls><weather><forecast><temperature>0</temperature><percent>100</percent></forecast></weather></level>
</levels>)";

struct Entry {
  std::string what;
  double at;  // clock ms
  // The value -1 marks an entry without a frame time; only update passes one.
  double dt = -1;
};
using Log = std::vector<Entry>;

// A screen that writes what happens to it into the log and answers what the test tells it to.
class Scripted : public State {
 public:
  // Logging in the constructor shows when makeScreen was called, apart from the later Enter.
  Scripted(std::string name, Log& log) : name_(std::move(name)), log_(log) { note("build"); }
  void Enter() override { note("enter"); }
  std::optional<StateResult> Update(double dt) override {
    note("update", dt);
    // The answer is taken out as it is returned, so each one ends a screen once. An update without
    // an answer returns an empty optional and the screen stays.
    auto a = answer;
    answer.reset();
    return a;
  }
  void Exit() override {
    note("exit");
    State::Exit();
  }
  std::optional<StateResult> answer;

 private:
  void note(const std::string& what, double dt = -1) {
    // The clock is read at the moment of the event, so two entries can be subtracted to get the ms
    // between them.
    log_.push_back({what + " " + name_, rt::Anim::clock().now(), dt});
  }
  std::string name_;
  // All screens of a test write into the fixture's one log, which gives a single order across the
  // old and the new screen.
  Log& log_;
};

class MainFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    // The clock and the running animations are static and would carry over from the test before.
    rt::Anim::reset();
    FrontendClasses::registerWith(library);
  }
  MainSetup setup() {
    MainSetup s;
    s.stage = stage;
    s.library = &library;
    // Every call opens a new Storage on the same directory, so what an earlier Stats saved there
    // is what Main starts from.
    s.storage = std::make_shared<rt::Storage>(dir.path());
    s.LevelsData = kLevels;
    // Main gets scripted screens in place of real ones, named after the step's screen. That name
    // is what the expected log entries end with, as in "build menu".
    s.makeScreen = [this](const FlowStep& step) {
      auto made = std::make_shared<Scripted>(ScreenFlow::name(step.next), log);
      last = made;
      return made;
    };
    return s;
  }
  // One frame of the game. The clock moves first, so the animations and then the stage's frame
  // both see the new time. At the default 20 ms, a fade of 500 ms takes 25 frames.
  void frame(double ms = 20) {
    rt::Anim::clock().advance(ms);
    rt::Anim::frame();
    stage->advanceFrame();
  }
  std::vector<std::string> whats() const {
    std::vector<std::string> w;
    for (const auto& e : log) w.push_back(e.what);
    return w;
  }
  // Null while Main has no screen, so answer() may only be called once a first frame has built
  // one.
  std::shared_ptr<Scripted> current(Main& main) const {
    return std::dynamic_pointer_cast<Scripted>(main.currentState());
  }
  // The result waits in the screen until its next Update, so the switch it causes starts in the
  // next frame().
  void answer(Main& main, StateResult r) { current(main)->answer = r; }

  TempDir dir;
  std::shared_ptr<rt::Stage> stage = rt::Stage::create();
  rt::ClipLibrary library;
  Log log;
  std::shared_ptr<Scripted> last;
};

TEST_F(MainFlow, FirstFrameBuildsTheMenuBetweenMaskAndGlue) {
  auto main = Main::create(setup());
  ASSERT_EQ(main->numChildren(), 2) << "the mask and the glue";
  EXPECT_EQ(main->getChildAt(1), main->glue());
  // The first frame only builds the screen. Enter and the first update come with the second.
  frame(30);
  EXPECT_EQ(whats(), (std::vector<std::string>{"build menu"}));
  // The screen goes in above the mask at 0 and pushes the glue from 1 to 2, so the glue stays on
  // top.
  EXPECT_EQ(main->getChildIndex(main->currentState()), 1);
  EXPECT_EQ(main->getChildAt(2), main->glue());
  frame(40);
  EXPECT_EQ(whats(), (std::vector<std::string>{"build menu", "enter menu", "update menu"}));
  // Only the second frame's 40 ms count; the 30 ms of the building frame are not added.
  EXPECT_DOUBLE_EQ(log.back().dt, 0.04);
}

TEST_F(MainFlow, SwitchAtOnceTakesTheOldScreensPlace) {
  auto main = Main::create(setup());
  frame();
  frame();
  auto menu = main->currentState();
  // An empty result is enough here: from the menu it leads to the map.
  answer(*main, StateResult{});
  // Cleared after the answer is set, so the log starts with the very update that returns it.
  log.clear();
  frame();
  // The new screen is built before the old one exits, and all of it happens within the frame of
  // the result.
  EXPECT_EQ(whats(), (std::vector<std::string>{"update menu", "build map", "exit menu"}));
  EXPECT_EQ(main->currentKind(), ScreenKind::Map);
  EXPECT_EQ(main->getChildIndex(main->currentState()), 1);
  EXPECT_EQ(main->getChildIndex(menu), -1);
  frame();
  EXPECT_EQ(whats().back(), "update map");
  // Entries 0 to 2 belong to the switching frame. Entry 3 is the first of the next one, so Enter
  // runs a frame after the build but still before the first update.
  EXPECT_EQ(whats()[3], "enter map");
}

TEST_F(MainFlow, FadedSwitchOrderAndTiming) {
  auto s = setup();
  // Starting on the pre-level screen reaches a faded switch with one answer, as its step to play
  // is a faded one.
  s.firstScreen = ScreenKind::Loading;
  s.firstLevel = "l2";
  auto main = Main::create(s);
  frame();
  frame();
  StateResult go;
  go.level = "l2";
  answer(*main, go);
  log.clear();
  frame();
  const double resultAt = rt::Anim::clock().now();
  EXPECT_FALSE(main->loopRunning());
  // The next screen is built at once, but it neither enters nor takes its place until the fade out
  // has ended.
  EXPECT_EQ(whats(), (std::vector<std::string>{"update loading", "build game"}));
  // Taken while the old screen is still at index 1, to check later that it has left.
  auto loading = std::dynamic_pointer_cast<State>(main->getChildAt(1));
  // Runs until the fifth entry, the first update of the new screen. The limit of 100 frames is
  // 2000 ms, twice what both fades need, so a switch that never ends fails instead of hanging.
  for (int i = 0; i < 100 && whats().size() < 5; ++i) frame();
  // Fade out over the old screen, then Exit, the new screen in its place, Enter, fade in.
  ASSERT_GE(log.size(), 4u);
  EXPECT_EQ(log[2].what, "exit loading");
  EXPECT_EQ(log[3].what, "enter game");
  // The fade out takes 500 ms, give or take one frame of 20 ms.
  EXPECT_NEAR(log[2].at - resultAt, 500, 20);
  EXPECT_EQ(main->getChildIndex(main->currentState()), 1);
  EXPECT_EQ(main->getChildIndex(loading), -1);
  ASSERT_EQ(log.size(), 5u);
  EXPECT_EQ(log[4].what, "update game");
  // Fade out and fade in are 500 ms each, with two frames of tolerance.
  EXPECT_NEAR(log[4].at - resultAt, 1000, 40) << "the first update comes after the fade in";
  EXPECT_DOUBLE_EQ(log[4].dt, 0.02) << "the time spent fading does not count";
  EXPECT_TRUE(main->loopRunning());
  EXPECT_EQ(main->currentKind(), ScreenKind::Game);
}

TEST_F(MainFlow, PlayBackToTheMapFadesAndMapToMenuDoesNot) {
  auto s = setup();
  s.firstScreen = ScreenKind::Game;
  s.firstLevel = "l1";
  auto main = Main::create(s);
  frame();
  frame();
  StateResult back;
  back.back = true;
  answer(*main, back);
  frame();
  EXPECT_FALSE(main->loopRunning());
  EXPECT_EQ(main->currentKind(), ScreenKind::Game) << "play stays until its fade out ends";
  // 80 frames are 1600 ms, more than the 1000 ms of both fades. The loop must be running again
  // before the map can take an answer.
  for (int i = 0; i < 80; ++i) frame();
  EXPECT_EQ(main->currentKind(), ScreenKind::Map);
  answer(*main, back);
  frame();
  EXPECT_TRUE(main->loopRunning());
  EXPECT_EQ(main->currentKind(), ScreenKind::Menu);
}

TEST_F(MainFlow, StartUpSetsTheSoundSwitchesAndSavesCoinsFirst) {
  auto levels = LevelsReader::read(kLevels, "main-test.xml");
  {
    // This Stats lives only in its own block, so the switches are saved and it is gone before Main
    // opens the same directory.
    Stats saved(levels, std::make_shared<rt::Storage>(dir.path()));
    saved.saveSoundsState(false);
    saved.saveMusicState(true);
  }
  // Both switches are set to the opposite of what was saved, so the checks below pass only if Main
  // really applied the saved values.
  Sounds::setSounds(true);
  Sounds::setMusic(false);
  auto main = Main::create(setup());
  EXPECT_FALSE(Sounds::sounds());
  EXPECT_TRUE(Sounds::music());

  // A screen's counter refresh sees the counts already saved.
  main->progress()->gameCoin = 42;
  uint32_t onDisk = 0;
  // Opens the saves afresh inside the listener, so it sees what is on disk at the moment of the
  // call and not the value in memory.
  rt::EventListener screen(
      [&](rt::Event&) { onDisk = Stats(levels, std::make_shared<rt::Storage>(dir.path())).gameCoin; });
  GlobalDispatcher::dispatcher().addEventListener(GameEvent::FLUSH_TIPS_NUM, screen);
  GameEvent changed(GameEvent::FLUSH_TIPS_NUM);
  GlobalDispatcher::dispatcher().dispatchEvent(changed);
  // The dispatcher outlives the test, while the listener refers to local variables, so it has to
  // be taken off.
  GlobalDispatcher::dispatcher().removeEventListener(GameEvent::FLUSH_TIPS_NUM, screen);
  EXPECT_EQ(onDisk, 42u);
  // The switches are static; later tests find them on.
  Sounds::setSounds(true);
  Sounds::setMusic(true);
}

TEST_F(MainFlow, ASaveThatFindsAnotherGameHoldingTheLockIsWrittenAtALaterFrame) {
  auto main = Main::create(setup());
  frame();
  frame();
  const std::filesystem::path file = dir.path() / "progress2.json";
  auto onDisk = [&] {
    std::ifstream in(file);
    // Parsing without exceptions gives a discarded value for a missing or broken file, which then
    // fails the is_object check.
    return nlohmann::json::parse(in, nullptr, false);
  };
  // Another game on the same saves holds the lock through the menu's sound switch, which saves twice.
  int other = ::open((dir.path() / "progress2.json.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_GE(other, 0);
  // A flock belongs to the open file, so a second open conflicts even within one process and the
  // test can play both games. LOCK_NB makes a failure show at once instead of waiting.
  ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
  testing::internal::CaptureStderr();
  main->progress()->saveSoundsState(false);
  main->progress()->saveMusicState(false);
  frame();
  frame();
  testing::internal::GetCapturedStderr();
  EXPECT_FALSE(std::filesystem::exists(file)) << "nothing is written while the other game holds the lock";

  ::close(other);
  testing::internal::CaptureStderr();
  frame();
  testing::internal::GetCapturedStderr();
  const nlohmann::json saved = onDisk();
  ASSERT_TRUE(saved.is_object()) << "written at the first frame after the other game let go";
  // The default is true, so a missing key fails just as a wrong value does.
  EXPECT_EQ(saved.value("sound", true), false) << saved;
  EXPECT_EQ(saved.value("music", true), false) << saved;
}

// A booster popup with its buy_btn at (0, 400).
const char* kBoosterPopup = R"(<library>
  <clip class="Square"><rect width="40" height="40" fill="#fff"/></clip>
  <clip class="BoosterPopup" base="BoosterPopup"><stop frame="1"/><stop frame="2"/>
    <layer><key frame="1"><place class="Square" name="buy_btn" y="400"/></key>
      <key frame="2"><place class="Square" name="continue_btn" y="400"/></key></layer>
  </clip>
</library>)";

TEST_F(MainFlow, BoosterPurchasesAreSavedAtOnceAndStopAtTheCeiling) {
  const uint32_t top = std::numeric_limits<uint32_t>::max();
  struct Case {
    const char* what;
    uint32_t kind, coins, removecolor, anyball;
    bool bought;
  };
  // The second row goes from 4294967294 to 4294967295, the last value that fits. One more would
  // wrap to 0, so the rows at the ceiling must refuse and keep the coins.
  const Case cases[] = {
      {"removecolor", BoosterPopup::REMOVECOLOR, 6, 2, 0, true},
      {"anyball up to the ceiling", BoosterPopup::ANYBALL, 3, 0, top - 1, true},
      {"removecolor at the ceiling", BoosterPopup::REMOVECOLOR, 6, top, 0, false},
      {"anyball at the ceiling", BoosterPopup::ANYBALL, 10, 5, top, false},
  };
  auto loaded = library.loadString(kBoosterPopup, "main-test-popup.xml");
  ASSERT_TRUE(loaded.ok()) << loaded.message();
  auto levels = LevelsReader::read(kLevels, "main-test.xml");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case has its own directory, so no counts carry over from the one before.
    TempDir saves;
    auto s = setup();
    s.storage = std::make_shared<rt::Storage>(saves.path());
    auto main = Main::create(s);
    Stats& stats = *main->progress();
    stats.gameCoin = c.coins;
    stats.removecolorBonusNum = c.removecolor;
    stats.anyballBonusNum = c.anyball;
    // Puts the starting counts on disk, so a refused purchase has something definite to be
    // compared with.
    stats.saveCoin();
    int announced = 0;
    rt::EventListener counter([&](rt::Event&) { ++announced; });
    GlobalDispatcher::dispatcher().addEventListener(GameEvent::FLUSH_TIPS_NUM, counter);

    auto popup = BoosterPopup::create(library, main->progress(), c.kind);
    ASSERT_TRUE(popup);
    stage->addChild(popup);
    // The button is 40 by 40 at (0, 400), so (20, 420) is its middle. Down and up at the same
    // point make the click.
    stage->pointerDown(20, 420);
    stage->pointerUp(20, 420);
    GlobalDispatcher::dispatcher().removeEventListener(GameEvent::FLUSH_TIPS_NUM, counter);
    stage->removeChild(popup);

    const bool removecolor = c.kind == BoosterPopup::REMOVECOLOR;
    const uint32_t up = c.bought ? 1 : 0;
    const uint32_t coins = c.bought ? c.coins - popup->price() : c.coins;
    EXPECT_EQ(stats.gameCoin, coins);
    EXPECT_EQ(stats.removecolorBonusNum, c.removecolor + (removecolor ? up : 0));
    EXPECT_EQ(stats.anyballBonusNum, c.anyball + (removecolor ? 0 : up));
    EXPECT_EQ(announced, static_cast<int>(up));
    // Frame 2 is the one with continue_btn; a refused purchase stays on the frame with buy_btn.
    EXPECT_EQ(popup->currentFrame(), c.bought ? 2 : 1);
    // The game saved the purchase on its announcement; nothing bought, nothing changed on disk.
    Stats saved(levels, std::make_shared<rt::Storage>(saves.path()));
    EXPECT_EQ(saved.gameCoin, stats.gameCoin);
    EXPECT_EQ(saved.removecolorBonusNum, stats.removecolorBonusNum);
    EXPECT_EQ(saved.anyballBonusNum, stats.anyballBonusNum);
    // The cases share one stage, so this Main has to leave it before the next is created.
    stage->removeChild(main);
  }
}

TEST_F(MainFlow, BrokenLevelsDocumentStopsTheStart) {
  auto s = setup();
  // The text ends inside an open level, and the error has to come out of create itself.
  s.LevelsData = "<levels><level name=\"l1\">";
  EXPECT_THROW(Main::create(s), LevelsError);
}

}  // namespace
