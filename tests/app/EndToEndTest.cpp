// The whole game on the headless host: from the menu through the map and the pre-level screen
// into level 1, one real shot, the level won, the victory panel's menu button back to the map,
// and the progress on disk, which a restart of the program reads back.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "common/ShownChild.hpp"
#include "app/GameClasses.hpp"
#include "app/Main.hpp"
#include "core/Stats.hpp"
#include "frontend/ClipButton.hpp"
#include "frontend/MapState.hpp"
#include "platform/device/LocalAdService.hpp"
#include "platform/device/UrlOpener.hpp"
#include "platform/host/HeadlessHost.hpp"
#include "platform/sound/SoundRegistry.hpp"
#include "platform/storage/Storage.hpp"
#include "play/Cannon.hpp"
#include "play/GameDialog.hpp"
#include "play/GameState.hpp"
#include "storage/TempDir.hpp"

namespace {

class Game {
 public:
  explicit Game(const std::filesystem::path& saves, const std::string& level = "") {
    rt::UrlOpener::replaceShared(std::make_unique<rt::RecordingUrlOpener>());
    GameClasses::registerWith(host.library());
    MainSetup setup = MainSetup::standard(host.stage(), host.library());
    setup.storage = std::make_shared<rt::Storage>(saves);
    if (!level.empty()) {
      setup.firstScreen = ScreenKind::Game;
      setup.firstLevel = level;
    }
    main = Main::create(std::move(setup));
    host.frames(2);
  }
  // Clicks the named object where it shows; false when nothing of that name is shown.
  bool click(const std::string& name) { return click(main->currentState(), name); }
  bool click(const std::shared_ptr<rt::DisplayObject>& root, const std::string& name) {
    return clickShown(host, root, name);
  }
  // Frames until the flow has installed a screen of that kind and its loop runs again.
  bool waitFor(ScreenKind kind, double seconds = 5) {
    for (double t = 0; t < seconds; t += 0.05) {
      if (main->currentKind() == kind && main->loopRunning()) return true;
      host.runFor(0.05);
    }
    return false;
  }

  rt::HeadlessHost host{rt::HeadlessOptions{584, 853, {}, 7}};
  std::shared_ptr<Main> main;
};

TEST(EndToEnd, MenuToALevelAndBackToTheMapKeepsTheWin) {
  TempDir saves;
  {
    Game game(saves.path());
    ASSERT_EQ(game.main->currentKind(), ScreenKind::Menu);
    ASSERT_TRUE(game.click("start_btn"));
    ASSERT_TRUE(game.waitFor(ScreenKind::Map));
    ASSERT_TRUE(game.click("l1"));
    ASSERT_TRUE(game.waitFor(ScreenKind::Loading));
    game.host.runFor(4);  // the play button slides in
    ASSERT_TRUE(game.click("play_btn"));
    ASSERT_TRUE(game.waitFor(ScreenKind::Game));

    auto play = std::dynamic_pointer_cast<GameState>(game.main->currentState());
    ASSERT_TRUE(play);
    EXPECT_EQ(play->levelName(), "l1");
    EXPECT_TRUE(game.main->progress()->isPlaying());
    game.host.runFor(1.5);
    const uint32_t before = play->launcher().balls();
    ASSERT_GT(before, 0u);
    game.host.click(292, 300);
    game.host.runFor(1.5);
    EXPECT_LT(play->launcher().balls(), before) << "the shot left the launcher";

    // The field cleared: the level is won and its panel offers the way back.
    play->victory();
    bool clicked = false;
    for (int i = 0; i < 100 && !clicked; ++i) {
      game.host.runFor(0.1);
      clicked = play->dialogClip() && game.click(play->dialogClip(), "menu_btn");
    }
    ASSERT_TRUE(clicked);
    ASSERT_TRUE(game.waitFor(ScreenKind::Map));
    auto map = std::dynamic_pointer_cast<MapState>(game.main->currentState());
    ASSERT_TRUE(map);
    EXPECT_EQ(map->levelDefault(), "l1") << "the gnome stands on the level just played";
    auto road =
        std::dynamic_pointer_cast<rt::DisplayObjectContainer>(map->mapScreen()->getChildByName("roadMc"));
    EXPECT_TRUE(std::dynamic_pointer_cast<ClipButton>(road->getChildByName("l2"))->enabled());
    EXPECT_TRUE(road->getChildByName("starl1")->visible());
  }

  std::ifstream in(saves.path() / "progress2.json");
  ASSERT_TRUE(in);
  const auto record = nlohmann::json::parse(in, nullptr, false);
  ASSERT_FALSE(record.is_discarded());
  ASSERT_TRUE(record.contains("topScores")) << record.dump();
  ASSERT_TRUE(record["topScores"].contains("l1")) << record.dump();
  EXPECT_GT(record["topScores"]["l1"].get<int>(), 0) << "the balls left at the win";
  EXPECT_EQ(record["gameCoin"], 6);

  // The program starts again on the same saved progress.
  Game again(saves.path());
  ASSERT_TRUE(again.click("start_btn"));
  ASSERT_TRUE(again.waitFor(ScreenKind::Map));
  auto map = std::dynamic_pointer_cast<MapState>(again.main->currentState());
  auto road =
      std::dynamic_pointer_cast<rt::DisplayObjectContainer>(map->mapScreen()->getChildByName("roadMc"));
  EXPECT_TRUE(std::dynamic_pointer_cast<ClipButton>(road->getChildByName("l2"))->enabled());
  EXPECT_EQ(map->levelDefault(), "l2") << "no level started since this start: the first not completed";
}

TEST(EndToEnd, WinningTheLastLevelLeadsToTheEndScreenAndThenTheMenu) {
  TempDir saves;
  Game game(saves.path(), "l40");
  auto play = std::dynamic_pointer_cast<GameState>(game.main->currentState());
  ASSERT_TRUE(play);
  game.host.runFor(1);
  play->victory();
  // Past level 3 a won level shows the interstitial; the player closes it.
  auto& ads = dynamic_cast<rt::LocalAdService&>(rt::AdService::shared());
  EXPECT_TRUE(ads.interstitialShowing());
  ads.dismissInterstitial();
  bool clicked = false;
  for (int i = 0; i < 100 && !clicked; ++i) {
    game.host.runFor(0.1);
    clicked = play->dialogClip() && game.click(play->dialogClip(), "next_btn");
  }
  ASSERT_TRUE(clicked);
  ASSERT_TRUE(game.waitFor(ScreenKind::End));
  ASSERT_TRUE(game.click("continue_btn"));
  game.host.frames(2);
  EXPECT_EQ(game.main->currentKind(), ScreenKind::Menu);
}

TEST(EndToEnd, LeavingTheMapStopsItsMusicAtOnce) {
  TempDir saves;
  Game game(saves.path());
  ASSERT_TRUE(game.click("start_btn"));
  ASSERT_TRUE(game.waitFor(ScreenKind::Map));
  game.host.runFor(0.5);
  auto& sounds = rt::SoundRegistry::shared();
  ASSERT_TRUE(sounds.isSounding("music"));
  ASSERT_TRUE(game.click("menu_btn"));
  game.host.frame();
  EXPECT_EQ(game.main->currentKind(), ScreenKind::Menu);
  // The sounds were removed before the map's Exit, which completed their fades.
  EXPECT_EQ(sounds.fadingCount(), 0u);
  game.host.frame();
  EXPECT_TRUE(sounds.isSounding("music")) << "the menu's own music";
}

}  // namespace
