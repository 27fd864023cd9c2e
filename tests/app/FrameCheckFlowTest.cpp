// The whole game on the headless host with the frame check on: every frame is drawn by its
// changes, as the window draws it, and checked against a whole redraw by a fresh renderer (every
// frame at the design size, every fourth at a size off the stage's proportions). The flow goes
// from the intro through the menu, the map and the pre-level screen into the last level, shots,
// the pause panel, the won level's interstitial and panel, to the end screen and back to the menu.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "app/GameClasses.hpp"
#include "app/Main.hpp"
#include "common/ShownChild.hpp"
#include "platform/device/LocalAdService.hpp"
#include "platform/device/UrlOpener.hpp"
#include "platform/display/render/FrameCheck.hpp"
#include "platform/host/HeadlessHost.hpp"
#include "platform/storage/Storage.hpp"
#include "play/GameDialog.hpp"
#include "play/GameState.hpp"
#include "storage/TempDir.hpp"

namespace {

struct Checking {
  int width, height, every;
};

class CheckedFlow : public ::testing::TestWithParam<Checking> {
 protected:
  // The game on a progress where every level but the last is won, from `first`.
  void start(ScreenKind first) {
    std::ofstream record(saves.path() / "progress2.json");
    record << "{\"gameCoin\": 6, \"topScores\": {";
    for (int i = 1; i < 40; ++i) record << (i > 1 ? ", " : "") << "\"l" << i << "\": 10";
    record << "}}\n";
    record.close();
    rt::UrlOpener::replaceShared(std::make_unique<rt::RecordingUrlOpener>());
    rt::HeadlessOptions options;
    options.screenWidth = GetParam().width;
    options.screenHeight = GetParam().height;
    options.seed = 5;
    options.checkFrames = GetParam().every;
    host = std::make_unique<rt::HeadlessHost>(options);
    host->runtime().frameCheck().setLog([this](const std::string& line) {
      if (reports.size() < 3) reports.push_back(line);
    });
    GameClasses::registerWith(host->library());
    MainSetup setup = MainSetup::standard(host->stage(), host->library());
    setup.storage = std::make_shared<rt::Storage>(saves.path());
    setup.firstScreen = first;
    main = Main::create(std::move(setup));
    host->frames(2);
  }
  void TearDown() override {
    if (main) host->stage()->removeChild(main);
    main.reset();
    host.reset();
  }
  bool click(const std::string& name) { return click(main->currentState(), name); }
  bool click(const std::shared_ptr<rt::DisplayObject>& root, const std::string& name) {
    return clickShown(*host, root, name);
  }
  bool waitFor(ScreenKind kind, double seconds = 8) {
    for (double t = 0; t < seconds; t += 0.05) {
      if (main->currentKind() == kind && main->loopRunning()) return true;
      host->runFor(0.05);
    }
    return false;
  }
  std::shared_ptr<GameState> play() const {
    return std::dynamic_pointer_cast<GameState>(main->currentState());
  }
  // Until a named control of the play screen's panel shows, then clicks it.
  bool clickOnPanel(const std::string& name) {
    for (int i = 0; i < 60; ++i) {
      host->runFor(0.1);
      auto game = play();
      if (game && game->dialogClip() && clickShown(*host, game->dialogClip(), name)) return true;
    }
    return false;
  }
  void expectNoDifference() {
    const rt::FrameCheck& check = host->frameCheck();
    // Every due frame of the flow was drawn and checked.
    EXPECT_GT(host->runtime().frames(), 300u);
    EXPECT_EQ(check.checked(), host->runtime().frames() / static_cast<std::uint64_t>(GetParam().every));
    EXPECT_EQ(check.differed(), 0u) << check.summary() << "\n" << (reports.empty() ? "" : reports.front());
  }

  TempDir saves;
  std::unique_ptr<rt::HeadlessHost> host;
  std::shared_ptr<Main> main;
  std::vector<std::string> reports;
};

TEST_P(CheckedFlow, FromTheIntroToTheEndScreenAndBackToTheMenu) {
  start(ScreenKind::Intro);
  ASSERT_TRUE(waitFor(ScreenKind::Menu));
  host->runFor(1);
  ASSERT_TRUE(click("start_btn"));
  ASSERT_TRUE(waitFor(ScreenKind::Map));
  host->runFor(0.5);
  ASSERT_TRUE(click("l40"));
  ASSERT_TRUE(waitFor(ScreenKind::Loading));
  host->runFor(3.5);  // the play button slides in
  ASSERT_TRUE(click("play_btn"));
  ASSERT_TRUE(waitFor(ScreenKind::Game));
  ASSERT_TRUE(play());
  EXPECT_EQ(play()->levelName(), "l40");
  host->runFor(0.6);
  for (double x : {200.0, 380.0}) {
    host->move(x, 300);
    host->press();
    host->frame();
    host->release();
    host->runFor(1.5);
  }
  // The pause panel slides in over the dimmed scene and out again.
  host->click(36, 36);
  ASSERT_TRUE(clickOnPanel("continue_btn"));
  host->runFor(1);
  ASSERT_TRUE(play());
  play()->victory();
  // The won level shows the interstitial; the player closes it, then takes the next button.
  auto& ads = dynamic_cast<rt::LocalAdService&>(rt::AdService::shared());
  host->runFor(0.5);
  EXPECT_TRUE(ads.interstitialShowing());
  ads.dismissInterstitial();
  ASSERT_TRUE(clickOnPanel("next_btn"));
  ASSERT_TRUE(waitFor(ScreenKind::End));
  host->runFor(2);
  ASSERT_TRUE(click("continue_btn"));
  ASSERT_TRUE(waitFor(ScreenKind::Menu));
  host->runFor(0.5);
  expectNoDifference();
}

INSTANTIATE_TEST_SUITE_P(Sizes, CheckedFlow, ::testing::Values(Checking{584, 853, 1}, Checking{701, 1000, 4}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height) +
                                  "_every" + std::to_string(info.param.every);
                         });

}  // namespace
