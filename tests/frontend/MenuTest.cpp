// The main menu on the game's art: start, the store page, the one sound switch and the buttons
// that only answer with sounds.
#include <gtest/gtest.h>

#include "Art.hpp"
#include "Progress.hpp"
#include "Screens.hpp"
#include "core/Sounds.hpp"
#include "frontend/ClipButton.hpp"
#include "frontend/MenuState.hpp"
#include "platform/device/Settings.hpp"

namespace {

// Places of the menu's buttons on the stage (docs/art-front-end.md).
constexpr double START_X = 292, START_Y = 420;
constexpr double RATE_X = 292, RATE_Y = 524;
constexpr double SOUND_X = 200, SOUND_Y = 640;
// These two stand in one row with the sound button, whose y is also 640.
constexpr double FRIENDS_X = 292, MORE_X = 384, ROW_Y = 640;

class Menu : public ScreenTest {
 protected:
  // As the game's start-up does: the switches from the saved progress, then the menu shown.
  std::shared_ptr<MenuState> open(std::shared_ptr<Stats> stats) {
    // The switches are static and must be set before the menu is made, since its sound button and
    // music depend on them.
    Sounds::setSounds(stats->soundSwitch());
    Sounds::setMusic(stats->musicSwitch());
    auto menu = std::make_shared<MenuState>(art(), stats);
    stage->addChild(menu);
    menu->Enter();
    return menu;
  }
  // The frame follows the music switch alone: 1 while music is on, 2 while it is off, whatever the
  // effects switch says.
  int soundFrame(MenuState& menu) {
    return std::dynamic_pointer_cast<rt::MovieClip>(menu.menuScreen()->getChildByName("sound_btn"))
        ->currentFrame();
  }
  void TearDown() override {
    // The switches outlive the test, so both are turned on again for whatever runs next.
    Sounds::setSounds(true);
    Sounds::setMusic(true);
    ScreenTest::TearDown();
  }
  Progress progress;
};

TEST_F(Menu, SoundSwitchFromBothOff) {
  {
    auto saved = progress.open();
    saved->saveSoundsState(false);
    saved->saveMusicState(false);
  }
  auto menu = open(progress.open());
  EXPECT_EQ(soundFrame(*menu), 2);
  EXPECT_FALSE(sounding("music"));

  // One click flips both switches, here from off to on.
  click(SOUND_X, SOUND_Y);
  EXPECT_TRUE(Sounds::sounds());
  EXPECT_TRUE(Sounds::music());
  EXPECT_EQ(soundFrame(*menu), 1);
  EXPECT_TRUE(sounding("music"));
  // Opened anew, so these values come from the saved progress and not from the menu's own copy.
  auto reopened = progress.open();
  EXPECT_TRUE(reopened->soundSwitch());
  EXPECT_TRUE(reopened->musicSwitch());
  EXPECT_FALSE(menu->Update(0.1)) << "the switch does not leave the menu";
}

TEST_F(Menu, TwoPressesBringEverythingBack) {
  {
    auto saved = progress.open();
    saved->saveSoundsState(true);
    saved->saveMusicState(false);  // saved apart, they stay apart
  }
  auto menu = open(progress.open());
  // Each switch is inverted on its own, not set to a common value: effects and music go from
  // on/off to off/on and back to on/off. So two presses restore a mixed setting.
  click(SOUND_X, SOUND_Y);
  EXPECT_FALSE(Sounds::sounds());
  EXPECT_TRUE(Sounds::music());
  EXPECT_EQ(soundFrame(*menu), 1);
  click(SOUND_X, SOUND_Y);
  EXPECT_TRUE(Sounds::sounds());
  EXPECT_FALSE(Sounds::music());
  EXPECT_EQ(soundFrame(*menu), 2);
  EXPECT_FALSE(sounding("music"));
  auto reopened = progress.open();
  EXPECT_TRUE(reopened->soundSwitch());
  EXPECT_FALSE(reopened->musicSwitch());
}

TEST_F(Menu, StartLeavesWithTheEmptyRecord) {
  auto menu = open(progress.open());
  EXPECT_TRUE(sounding("music"));
  EXPECT_EQ(stage->frameRate(), 24);
  EXPECT_FALSE(menu->Update(0.1));
  click(START_X, START_Y);
  auto result = menu->Update(0.1);
  ASSERT_TRUE(result);
  // The menu answers with a record whose fields are all unset; that a record is there at all is
  // the signal to leave.
  EXPECT_FALSE(result->level || result->back || result->restart || result->next);
}

TEST_F(Menu, RateOpensTheStorePageAndStays) {
  auto menu = open(progress.open());
  click(RATE_X, RATE_Y);
  EXPECT_EQ(urls->opened, std::vector<std::string>{rt::Settings::shared().storeUrl});
  EXPECT_FALSE(menu->Update(0.1));
}

TEST_F(Menu, FriendsAndMoreOnlySound) {
  auto menu = open(progress.open());
  for (double x : {FRIENDS_X, MORE_X}) {
    // Silences what the previous button started, so that each check hears only its own.
    rt::SoundRegistry::shared().stop("btn_over");
    rt::SoundRegistry::shared().stop("btn_down");
    // The pointer leaves first, so that the next move is a new roll-over.
    stage->pointerMove(10, 10);
    stage->pointerMove(x, ROW_Y);
    EXPECT_TRUE(sounding("btn_over")) << x;
    click(x, ROW_Y);
    EXPECT_TRUE(sounding("btn_down")) << x;
  }
  EXPECT_FALSE(menu->Update(0.1));
  EXPECT_TRUE(urls->opened.empty());
  // A click on these neighbours must not reach the sound switch.
  EXPECT_TRUE(Sounds::sounds() && Sounds::music());
}

TEST_F(Menu, ChineseDeviceShowsTheChineseFrame) {
  struct Case {
    const char* code;
    int frame;
  };
  for (const Case& c : {Case{"zh-CN", 2}, Case{"zh-TW", 1}, Case{"zh", 1}, Case{"en-US", 1}}) {
    // Set before the menu is made, because the clip takes its frame from the language at that
    // moment.
    rt::DeviceInfo::shared().setLanguage(c.code);
    MenuState menu(art(), progress.open());
    EXPECT_EQ(menu.menuScreen()->currentFrame(), c.frame) << c.code;
    // Looked up with the language's frame showing, so the Chinese frame has to hold a working
    // start button as well.
    EXPECT_TRUE(std::dynamic_pointer_cast<ClipButton>(menu.menuScreen()->getChildByName("start_btn")))
        << c.code;
  }
}

}  // namespace
