// The play state's set-up, its frame gating and its exit.
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include "board/BallView.hpp"
#include "board/BallsColors.hpp"
#include "core/Fader.hpp"
#include "core/GameEvent.hpp"
#include "core/GlobalDispatcher.hpp"
#include "frontend/RadioToggleButton.hpp"
#include "play/Cannon.hpp"
#include "play/GameFixture.hpp"
#include "play/Gnome.hpp"
#include "play/Thermometer.hpp"
#include "play/Tutorial.hpp"
#include "play/Weather.hpp"

namespace {

using playtest::GameTest;
namespace layouts = playtest::layouts;

// Starts levels of the small document and checks what the state has built on entry, which frames
// it lets through and what is left after its exit. Most tests go through start(), which constructs
// the state, puts it on the stage and enters it; frame() and play() then move clock, state and
// stage together. The progress in stats is shared by all levels a test plays, so a body that plays
// several must call finish() between them.
TEST_F(GameTest, SceneChildrenStandInTheirOrderWithTheStateLayersAbove) {
  auto& g = start("l1");
  ASSERT_EQ(g.getChildIndex(g.sceneClip()), 0);
  EXPECT_LT(g.getChildIndex(g.tutorialClip()), g.getChildIndex(g.dimLayer()));
  EXPECT_LT(g.getChildIndex(g.dimLayer()), g.getChildIndex(g.dialogClip()));
  auto scene = g.sceneClip();
  EXPECT_TRUE(std::dynamic_pointer_cast<EffectsLayer>(scene->getChildAt(1)));
  EXPECT_EQ(scene->getChildAt(2)->name(), "level");
  EXPECT_DOUBLE_EQ(scene->getChildByName("level")->y(), -35);
  EXPECT_DOUBLE_EQ(g.dialogClip()->x(), 292);
  EXPECT_DOUBLE_EQ(g.dialogClip()->y(), 341);
  EXPECT_FALSE(g.dialogClip()->visible());
  // The click area lies below every button.
  const int click = scene->getChildIndex(scene->getChildByName("clickMc"));
  for (const char* name : {"bonus_buttons_mc", "menu_btn"})
    EXPECT_LT(click, scene->getChildIndex(scene->getChildByName(name))) << name;
}

// Both balls of the layout are red, so red is the one colour a draw from the counted board can
// give. Drawing before counting would find no colours on the board.
TEST_F(GameTest, TheLevelIsCountedBeforeTheFirstBallIsDrawn) {
  auto& g = start("l2", layouts::twoRed());
  EXPECT_TRUE(stats->isPlaying());
  EXPECT_EQ(g.colors().countOf(fixture::RED), 2u);
  ASSERT_TRUE(g.loadedBall());
  EXPECT_EQ(g.loadedBall()->color(), fixture::RED);
  // Of l2's 40 balls one is already loaded, which leaves 39 here and in the counter text.
  EXPECT_EQ(g.launcher().ammo(), 39u);
  EXPECT_EQ(g.world().bottomLine(), 755u);
  auto txt = ChildPath::as<rt::TextField>(g.sceneClip(), "balls_text_mc/balls_txt");
  EXPECT_EQ(txt->text(), "39");
}

// An odd last digit gives music2 and an even one music1: l3 ends in 3 and plays music2.
TEST_F(GameTest, MusicByTheLastDigitOfTheName) {
  struct Case {
    const char* level;
    const char* music;
  };
  for (const Case k :
       {Case{"l1", "music2"}, Case{"l2", "music1"}, Case{"l3", "music2"}, Case{"l4", "music1"}}) {
    auto& g = start(k.level);
    EXPECT_EQ(g.music(), k.music) << k.level;
    EXPECT_TRUE(sounding(k.music)) << k.level;
    finish();
    // Clears the sounds of this level, so that sounding() in the next round can be answered only
    // by the next level's own music.
    rt::SoundRegistry::shared().removeAll();
  }
}

TEST_F(GameTest, OnlyTheFirstLevelTeachesAndItsFirstTextComesAfterASecond) {
  auto& first = start("l1");
  ASSERT_TRUE(first.tutorialClip());
  auto cloud = first.tutorialClip()->cloudClip();
  EXPECT_FALSE(cloud->visible());
  // 0.9 s and then 0.2 s put the two checks on either side of the one-second delay.
  play(0.9);
  EXPECT_FALSE(cloud->visible());
  play(0.2);
  EXPECT_TRUE(cloud->visible());
  EXPECT_TRUE(first.character().isHeld());
  shoot();
  EXPECT_EQ(first.tutorialClip()->nextText(), 3u);  // the first shot brought text 2
  finish();
  auto& other = start("l2");
  EXPECT_FALSE(other.tutorialClip());
}

TEST_F(GameTest, WeatherHoldsTheFirstForecastForTheBoardAndTheThermometer) {
  auto& g = start("l5");
  EXPECT_DOUBLE_EQ(g.weatherNow().currentTemperature(), -0.1);
  EXPECT_DOUBLE_EQ(g.world().temperature, -0.1);
  EXPECT_EQ(ChildPath::as<rt::MovieClip>(g.sceneClip(), "thermometer")->currentFrame(), 22);
  // l5 goes on to 0.5 and 1, so three seconds of play show that the later forecasts do not take
  // over.
  play(3);
  EXPECT_DOUBLE_EQ(g.world().temperature, -0.1);
  EXPECT_EQ(ChildPath::as<rt::MovieClip>(g.sceneClip(), "thermometer")->currentFrame(), 22);
}

// The level's gravity is a factor on the world's own: 1 gives the same pull as a missing element,
// 1.5 gives one and a half times it.
TEST_F(GameTest, AMissingGravityIsTheWorldsNormalGravity) {
  auto& plain = start("l3");  // no gravity element
  // Copied as a number, because finish() lets go of the state and plain must not be used after it.
  const float normal = plain.world().physics()->GetGravity().y;
  finish();
  auto& one = start("l2");  // gravity 1
  EXPECT_FLOAT_EQ(one.world().physics()->GetGravity().y, normal);
  finish();
  auto& heavy = start("l6");  // gravity 1.5
  EXPECT_FLOAT_EQ(heavy.world().physics()->GetGravity().y, normal * 1.5f);
}

// The limit lies above 0.19 s and at or below 0.2 s. A frame at the limit is skipped rather than
// shortened, so the launcher keeps a rotation of exactly 0.
TEST_F(GameTest, LongFramesAreDroppedWhole) {
  struct Case {
    double dt;
    bool simulated;
  };
  for (const Case k : {Case{0.2, false}, Case{0.25, false}, Case{0.19, true}}) {
    auto& g = start("l2");
    // Right of the launcher at x 292, so one simulated frame is enough to turn it away from 0.
    stage->pointerMove(392, 665);
    frame(k.dt);
    EXPECT_EQ(g.launcher().sprite()->rotation() != 0, k.simulated) << k.dt;
    finish();
  }
}

TEST_F(GameTest, PausedStateStandsStillButAReleasedResultIsReturned) {
  auto& g = start("l2");
  g.showDialog("menu");
  play(0.1);
  ASSERT_TRUE(g.isPaused());
  stage->pointerMove(392, 665);
  play(0.5);
  EXPECT_DOUBLE_EQ(g.launcher().sprite()->rotation(), 0);
  g.onDialogClosed(GameDialog::MENU);
  auto r = frame();
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->back);
  // The result is not used up by the first frame that returns it.
  EXPECT_TRUE(frame());
}

TEST_F(GameTest, AfterExitTheBusNoLongerReachesTheState) {
  auto& g = start("l2");
  // Changed without an event, so the button still shows its old text. A state that still listened
  // would answer the event below by writing 2.
  stats->anyballBonusNum = 2;
  exit();
  GameEvent news(GameEvent::FLUSH_TIPS_NUM);
  GlobalDispatcher::dispatcher().dispatchEvent(news);
  EXPECT_EQ(ChildPath::as<rt::TextField>(g.bonusButton(0), "txt")->text(), "+");
  EXPECT_EQ(rt::Anim::tweens().count(), 0u);
}

TEST_F(GameTest, ExitEndsEveryTweenAndPendingPanel) {
  auto& g = start("l2");
  g.combo("MULTI", 2);
  g.combo("COMBO", 3);  // queued behind the first message
  g.showDialog("defeat", 300);
  exit();
  EXPECT_EQ(rt::Anim::tweens().count(), 0u);
  // Runs the timers well past the panel's delay; a panel left pending would open here.
  wait(1);
  EXPECT_FALSE(g.dialogClip()->visible());
}

}  // namespace

namespace {

// Builds the state by hand because start() passes the full library. The calls walk through a shot,
// a message, a pickup, the offer of balls and the win, each of which has to cope with clips that
// are absent.
TEST_F(GameTest, WithoutItsArtTheLevelStillPlaysToItsEnd) {
  rt::ClipLibrary empty;
  game = std::make_shared<GameState>("l2", layouts::twoRed(), stats, empty);
  stage->addChild(game);
  game->Enter();
  play(0.6);
  game->shootBall();
  game->combo("MULTI", 2);
  game->presentPicked(10, 10);
  game->defeatbuyball();
  game->victory();
  play(1);
  game->onDialogClosed(GameDialog::NEXT);
  auto r = frame();
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->next);
  EXPECT_TRUE(stats->isLevelCompleted("l2"));
}

}  // namespace
