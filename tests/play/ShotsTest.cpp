// Shots, boosters and rewards on the play screen.
#include <gtest/gtest.h>

#include "board/BallType.hpp"
#include "board/BallView.hpp"
#include "board/BallsColors.hpp"
#include "board/ComboType.hpp"
#include "core/Fader.hpp"
#include "frontend/BoosterPopup.hpp"
#include "frontend/BuyBallsPopup.hpp"
#include "frontend/RadioToggleButton.hpp"
#include "play/Cannon.hpp"
#include "play/GameFixture.hpp"
#include "play/MessagesPanel.hpp"

namespace {

namespace layouts = playtest::layouts;

// Drives the play screen through its launcher, booster buttons, rewards and offer of more balls,
// and checks counts, texts, sounds and popups after each step. Tests set the booster and coin
// counts in stats first, start a level, then act through the stage's pointer or call the state
// directly. Direct calls leave the clock where it is, which matters wherever a running tween or
// sound is checked. The helpers find what is shown by child names, button order and popup type, so
// a change to any of these reaches many tests.
class Shots : public playtest::GameTest {
 protected:
  // Button 0 is anyball and button 1 is removecolor, the same numbering as in the click lists
  // below. The popup types run the other way round.
  std::shared_ptr<RadioToggleButton> anyball() const { return game->bonusButton(0); }
  std::shared_ptr<RadioToggleButton> removecolor() const { return game->bonusButton(1); }
  std::string txt(const std::shared_ptr<RadioToggleButton>& b) const {
    return ChildPath::as<rt::TextField>(b, "txt")->text();
  }
  // The popup is a child of the state itself, not of the scene clip. Null when none is open.
  std::shared_ptr<BoosterPopup> boosterPopup() const {
    for (const auto& child : game->children())
      if (auto p = std::dynamic_pointer_cast<BoosterPopup>(child)) return p;
    return nullptr;
  }
  // Counts every open booster popup, so a second one laid over the first does not go unnoticed.
  int boosterPopups() const {
    int n = 0;
    for (const auto& child : game->children()) n += std::dynamic_pointer_cast<BoosterPopup>(child) != nullptr;
    return n;
  }
  // A press and release on a booster button on freshly loaded sounds, so that what sounds
  // afterwards came from this press.
  void press(const std::shared_ptr<RadioToggleButton>& b) {
    rt::SoundRegistry::shared().removeAll();
    Sounds::load("game");
    clickOn(b);
  }
  // The number drawn on the screen, to be compared with what the launcher reports.
  std::string balls() const {
    return ChildPath::as<rt::TextField>(game->sceneClip(), "balls_text_mc/balls_txt")->text();
  }
};

TEST_F(Shots, BoosterCountersShowTheCountOrAPlus) {
  // The counts have to be set before start(), since the buttons take their texts when the level is
  // set up.
  stats->anyballBonusNum = 0;
  stats->removecolorBonusNum = 2;
  start("l2");
  EXPECT_FALSE(anyball()->enabled());
  EXPECT_EQ(txt(anyball()), "+");
  EXPECT_TRUE(removecolor()->enabled());
  EXPECT_EQ(txt(removecolor()), "2");
}

// With one anyball, the first click turns the loaded red ball into an anyball; a second click
// makes it red again and opens the popup of type 1.
TEST_F(Shots, BoosterButtonClicks) {
  struct Case {
    const char* what;
    std::uint32_t anyCount, removeCount;
    std::vector<int> clicks;  // 0 anyball, 1 removecolor
    std::uint32_t
        color;  // the loaded ball's colour after the clicks (0 = removecolor, 1 = anyball, else own)
    bool anySelected, removeSelected;
    int popups;
    std::uint32_t popupType;  // BoosterPopup::type(): 0 removecolor, 1 anyball
    bool lastClickSounded;
  };
  // A marker outside the table's booster colours. It is replaced by red below, the one colour the
  // layout holds.
  const std::uint32_t OWN = 0xFFFFFFFF;
  const Case cases[] = {
      {"count 0 opens the popup silently", 0, 0, {0}, OWN, false, false, 1, 1, false},
      {"selecting turns the ball", 1, 1, {0}, BallType::ANYBALL, true, false, 0, 0, true},
      {"deselecting gives the colour back and offers more", 1, 1, {0, 0}, OWN, false, false, 1, 1, true},
      {"removecolor deselects anyball", 1, 1, {0, 1}, BallType::REMOVECOLOR, false, true, 0, 0, true},
      {"a disabled anyball leaves removecolor selected", 0, 1, {1, 0}, OWN, false, true, 1, 1, false},
      {"removecolor at 0 offers removecolor", 1, 0, {1}, OWN, false, false, 1, 0, false},
  };
  for (const auto& k : cases) {
    // All cases share one stats, so both counts are written anew before each level starts.
    stats->anyballBonusNum = k.anyCount;
    stats->removecolorBonusNum = k.removeCount;
    auto& g = start("l2", layouts::twoRed());
    play(0.6);
    // press() clears the sounds before each click, so the sound check further down speaks of the
    // last click alone.
    for (int c : k.clicks) press(c == 0 ? anyball() : removecolor());
    ASSERT_TRUE(g.loadedBall()) << k.what;
    const std::uint32_t want = k.color == OWN ? fixture::RED : k.color;
    EXPECT_EQ(g.loadedBall()->color(), want) << k.what;
    EXPECT_EQ(anyball()->selected(), k.anySelected) << k.what;
    EXPECT_EQ(removecolor()->selected(), k.removeSelected) << k.what;
    EXPECT_EQ(boosterPopups(), k.popups) << k.what;
    // Without a popup boosterPopup() is null, so the type is asked only when one is expected.
    if (k.popups) {
      EXPECT_EQ(boosterPopup()->type(), k.popupType) << k.what;
    }
    EXPECT_EQ(sounding("btn_down"), k.lastClickSounded) << k.what;
    EXPECT_FALSE(g.isPaused()) << k.what;  // a booster popup does not pause the level
    finish();
  }
}

TEST_F(Shots, ShootingTheLastAnyballDisablesItsButton) {
  stats->anyballBonusNum = 1;
  auto& g = start("l2", layouts::row());
  play(0.6);
  press(anyball());
  ASSERT_EQ(g.loadedBall()->color(), BallType::ANYBALL);
  // The shot uses up the only anyball, so the count falls to 0, the button is disabled and
  // deselected, and its text goes back to the plus.
  shoot();
  EXPECT_EQ(stats->anyballBonusNum, 0u);
  EXPECT_FALSE(anyball()->enabled());
  EXPECT_FALSE(anyball()->selected());
  EXPECT_EQ(txt(anyball()), "+");
  ASSERT_TRUE(g.loadedBall());
  EXPECT_FALSE(BallType::isSpecial(g.loadedBall()->color()));  // the next ball is ordinary
}

// Ten shots without a booster only raise the count. The eleventh sets it back to 0 and blinks
// removecolor, which has one left, but not anyball, which has none.
TEST_F(Shots, TheEleventhOrdinaryShotBlinksTheAvailableBoosters) {
  stats->anyballBonusNum = 0;
  stats->removecolorBonusNum = 1;
  auto& g = start("l2", layouts::row());
  auto highlight = [&](const char* name) {
    return ChildPath::as<rt::MovieClip>(g.sceneClip(), std::string("blink/") + name);
  };
  for (int i = 1; i <= 11; ++i) {
    // Shoots and reloads by direct calls, so no time passes and the blink begun by the last shot
    // is still running when it is checked.
    g.shootBall();
    g.loadBall();
    if (i == 10) {
      EXPECT_EQ(g.shotsWithoutBooster(), 10u);
      EXPECT_FALSE(rt::Anim::tweens().isTweening(highlight("removecolor_btn")));
    }
  }
  EXPECT_EQ(g.shotsWithoutBooster(), 0u);
  EXPECT_TRUE(rt::Anim::tweens().isTweening(highlight("removecolor_btn")));
  EXPECT_FALSE(rt::Anim::tweens().isTweening(highlight("anyball_btn")));
}

// With nothing to remind the player of, a shot leaves the count at 0.
TEST_F(Shots, NoReminderCountWithoutAnyBooster) {
  stats->anyballBonusNum = 0;
  stats->removecolorBonusNum = 0;
  auto& g = start("l2", layouts::row());
  g.shootBall();
  EXPECT_EQ(g.shotsWithoutBooster(), 0u);
}

TEST_F(Shots, ALoadedBallWhoseColourVanishesIsReplaced) {
  auto& g = start("l2", layouts::blueAside());
  // Redraw until a blue ball is loaded: a colour report for the loaded ball's own colour makes
  // the state draw again from the pool, which still holds both colours.
  for (int i = 0; i < 50 && g.loadedBall()->color() != fixture::BLUE; ++i)
    g.onColorRemoved(g.loadedBall()->color());
  ASSERT_EQ(g.loadedBall()->color(), fixture::BLUE);
  // Keeps the replaced ball alive after the state has dropped it, so that its parent can still be
  // asked for.
  auto old = g.loadedBall();
  const auto ammo = g.launcher().ammo();
  // Gives the launcher time to become ready, so that the delay measured below comes from the
  // replacement alone.
  play(0.6);
  stage->pointerMove(292, 300);
  stage->pointerDown(292, 300);
  // The layout has a single blue ball, so taking one away empties the colour and the state swaps
  // the loaded ball at once.
  g.colors().removeColorInstance(fixture::BLUE);  // the last blue ball has gone
  ASSERT_TRUE(g.loadedBall());
  EXPECT_NE(g.loadedBall(), old);
  EXPECT_FALSE(old->parent());
  EXPECT_EQ(g.loadedBall()->color(), fixture::RED);
  // The swap costs no ball.
  EXPECT_EQ(g.launcher().ammo(), ammo);
  // The launcher can fire again only a reload time later.
  const auto balls = g.launcher().balls();
  // 0.45 s and then 0.1 s lie on either side of the half-second reload, while the press is held
  // throughout.
  play(0.45);
  EXPECT_EQ(g.launcher().balls(), balls);
  play(0.1);
  EXPECT_EQ(g.launcher().balls(), balls - 1);
}

// Every kind adds exactly its count. A count of 0 adds nothing and also shows no message and plays
// no sound.
TEST_F(Shots, RewardsAddBallsAndShowTheirMessage) {
  struct Case {
    const char* kind;
    std::uint32_t count;
    std::uint32_t added;
    bool happy;
  };
  for (const Case k : {Case{"MULTI", 4, 4, false}, Case{"COMBO", 3, 3, true}, Case{"EXTRA", 6, 6, true},
                       Case{"EXTRA", 0, 0, false}}) {
    auto& g = start("l2");
    const auto before = g.launcher().ammo();
    g.combo(k.kind, k.count);
    EXPECT_EQ(g.launcher().ammo(), before + k.added) << k.kind << k.count;
    EXPECT_EQ(balls(), std::to_string(before + k.added));
    EXPECT_EQ(g.messages().isPlaying(), k.count > 0);
    EXPECT_EQ(sounding("combo"), k.count > 0);
    finish();
    // The combo sound of one case must not still be sounding in the next, least of all in the last
    // one, which expects silence.
    rt::SoundRegistry::shared().removeAll();
  }
}

TEST_F(Shots, AStarAddsTwoBallsAndShowsCandy) {
  auto& g = start("l2");
  const auto before = g.launcher().ammo();
  // Taken before the pickup, so this number is also the index at which the new child is added on
  // top.
  const int children = g.sceneClip()->numChildren();
  g.presentPicked(100, 200);
  EXPECT_EQ(g.launcher().ammo(), before + 2);
  EXPECT_EQ(g.starsPicked(), 1u);
  auto words = ChildPath::as<rt::MovieClip>(g.sceneClip(), "message_mc/text_mc");
  EXPECT_EQ(words->currentLabel(), "candy");
  EXPECT_EQ(
      ChildPath::as<rt::TextField>(g.sceneClip(), "message_mc/value_mc/value_cached_mc/value_txt")->text(),
      "+2");
  EXPECT_TRUE(sounding("bonus"));
  ASSERT_EQ(g.sceneClip()->numChildren(), children + 1);
  auto pickup = g.sceneClip()->getChildAt(children);
  EXPECT_DOUBLE_EQ(pickup->x(), 100);
  EXPECT_DOUBLE_EQ(pickup->y(), 200);
  // The pickup's clip takes itself off the scene within this time.
  play(1.1);
  EXPECT_EQ(g.sceneClip()->numChildren(), children);
}

TEST_F(Shots, CounterTurnsRedBelowTheGoldScoreAndTheGaugeFollows) {
  auto& g = start("l3");  // 12 balls: gold 3
  auto txt = ChildPath::as<rt::TextField>(g.sceneClip(), "balls_text_mc/balls_txt");
  auto gauge = ChildPath::as<rt::MovieClip>(g.sceneClip(), "manometer");
  auto steam = g.sceneClip()->getChildByName("steam_animation");
  EXPECT_EQ(txt->text(), "11");
  EXPECT_EQ(txt->textColor(), 0xFFFFFFu);
  // With 11 of 12 balls left the gauge stands at (1 - 11/12) * 20 + 1 = 2.67, cut to frame 2.
  EXPECT_EQ(gauge->currentFrame(), static_cast<int>((1 - 11.0 / 12) * 20 + 1));
  EXPECT_DOUBLE_EQ(steam->alpha(), 1);
  for (int i = 0; i < 9; ++i) shoot(20, 300);  // away from the cluster
  // ammo 2: below the gold score of 3
  EXPECT_EQ(g.launcher().ammo(), 2u);
  EXPECT_EQ(txt->text(), "2");
  EXPECT_EQ(txt->textColor(), 0xFF0000u);
  EXPECT_NEAR(steam->alpha(), 0.2, 1e-9);
  EXPECT_TRUE(rt::Anim::tweens().isTweening(ChildPath::as<rt::MovieClip>(g.sceneClip(), "blink/manometer")));
}

TEST_F(Shots, OneBelowTheGoldScoreIsHighlighted) {
  auto& g = start("l2");  // 40 balls: gold 10
  auto gauge = ChildPath::as<rt::MovieClip>(g.sceneClip(), "blink/manometer");
  while (g.launcher().ammo() > 10) shoot(20, 300);
  play(1.1);  // any earlier highlight has run out
  // At exactly 10, the gold score, nothing is highlighted yet; the warning starts with the ball
  // that brings the count to 9.
  EXPECT_FALSE(rt::Anim::tweens().isTweening(gauge));
  shoot(20, 300);
  ASSERT_EQ(g.launcher().ammo(), 9u);
  EXPECT_TRUE(rt::Anim::tweens().isTweening(gauge));
  EXPECT_EQ(ChildPath::as<rt::TextField>(g.sceneClip(), "balls_text_mc/balls_txt")->textColor(), 0xFF0000u);
}

// Adds the steps the offer tests share: using up every ball, then answering the offer by clicking
// its buttons.
class BuyBalls : public Shots {
 protected:
  // Shoots every ball of a two-ball level and waits until the launcher reports empty.
  void runDry() {
    // Two rounds match l6's count of 2. Each is followed by 0.6 s, longer than the reload, so the
    // next shot finds the launcher ready.
    for (int i = 0; i < 2; ++i) {
      shoot(20, 300);
      play(0.6);
    }
    // The launcher reports that it is empty only some time after the last shot, so the offer
    // cannot be expected sooner.
    play(2.2);
  }
  // The popup is used without a check, so runDry() has to have brought the offer first.
  void clickBuy() { clickOn(game->buyBallsPopup()->buyButton()); }
  void clickClose() { clickOn(game->buyBallsPopup()->closeButton()); }
};

TEST_F(BuyBalls, EmptyLauncherOffersBallsOnceAndPauses) {
  auto& g = start("l6");
  runDry();
  ASSERT_TRUE(g.buyBallsPopup());
  EXPECT_TRUE(g.isPaused());
  EXPECT_TRUE(g.dimLayer()->visible());
  auto offer = g.buyBallsPopup();
  // Asks for the offer again while it is open. The pointer shows that the first one was kept, and
  // the count below that no second popup was added beside it.
  g.defeatbuyball();
  EXPECT_EQ(g.buyBallsPopup(), offer);
  int offers = 0;
  for (const auto& child : g.children()) offers += std::dynamic_pointer_cast<BuyBallsPopup>(child) != nullptr;
  EXPECT_EQ(offers, 1);
}

// Five coins are the exact price, so the purse ends at 0. The level goes on as the same attempt,
// and the dim layer fades out instead of vanishing at once.
TEST_F(BuyBalls, BuyingWithFiveCoinsGivesFiveBallsAsACombo) {
  stats->gameCoin = 5;
  auto& g = start("l6");
  runDry();
  ASSERT_TRUE(g.buyBallsPopup());
  clickBuy();
  EXPECT_FALSE(g.buyBallsPopup());
  EXPECT_FALSE(g.isPaused());
  EXPECT_EQ(stats->gameCoin, 0u);
  EXPECT_EQ(g.launcher().balls(), 5u);
  EXPECT_EQ(ChildPath::as<rt::MovieClip>(g.sceneClip(), "message_mc/text_mc")->currentLabel(), "combo");
  EXPECT_TRUE(stats->isPlaying());
  play(1.1);
  EXPECT_FALSE(g.dimLayer()->visible());
}

TEST_F(BuyBalls, FourCoinsBuyNothing) {
  stats->gameCoin = 4;
  auto& g = start("l6");
  runDry();
  clickBuy();
  // A click without enough coins leaves the offer open and the level paused, and takes nothing.
  ASSERT_TRUE(g.buyBallsPopup());
  EXPECT_TRUE(g.isPaused());
  EXPECT_EQ(stats->gameCoin, 4u);
  EXPECT_EQ(g.launcher().balls(), 0u);
}

TEST_F(BuyBalls, DecliningLosesTheLevel) {
  auto& g = start("l6");
  runDry();
  clickClose();
  EXPECT_FALSE(g.buyBallsPopup());
  ASSERT_TRUE(g.levelResult());
  EXPECT_FALSE(g.levelResult()->victory);
  EXPECT_FALSE(stats->isPlaying());
  // The loss is settled by the click, but its panel comes 0.3 s later: not yet at 0.25 s, there at
  // 0.35 s.
  play(0.25);
  EXPECT_FALSE(g.dialogClip()->visible());
  play(0.1);
  EXPECT_TRUE(g.dialogClip()->visible());
  EXPECT_EQ(g.panelShown(), "defeat");
}

TEST_F(BuyBalls, ALossBelowTheLineWhileTheOfferIsOpenClosesTheOffer) {
  // Enough for a purchase, so the unchanged 10 at the end shows that closing the offer this way
  // buys nothing.
  stats->gameCoin = 10;
  auto& g = start("l6");
  runDry();
  ASSERT_TRUE(g.buyBallsPopup());
  // The board's below-line check runs on clock time, so its report can come under the open offer.
  g.world().messed_up.dispatch();
  ASSERT_TRUE(g.levelResult());
  EXPECT_FALSE(g.levelResult()->victory);
  EXPECT_FALSE(g.buyBallsPopup());
  // Moves the clock and its timers without updating the state, which is enough for the delayed
  // panel to open.
  wait(0.4);
  EXPECT_EQ(g.panelShown(), "defeat");
  EXPECT_TRUE(g.dialogClip()->visible());
  EXPECT_TRUE(g.isPaused());
  EXPECT_EQ(stats->gameCoin, 10u);
}

TEST_F(Shots, PauseButtonOpensTheMenuOnlyWhileTheLevelIsPlayed) {
  auto& g = start("l2");
  auto menu = g.sceneClip()->getChildByName("menu_btn");
  clickOn(menu);
  EXPECT_FALSE(g.isPaused());  // the panel comes at the next turn of the timers
  frame();
  EXPECT_TRUE(g.isPaused());
  EXPECT_EQ(g.panelShown(), "menu");
  g.onDialogClosed(GameDialog::CONTINUE);
  EXPECT_FALSE(g.isPaused());
  EXPECT_FALSE(g.dialogClip()->visible());
  g.defeat();
  play(0.5);
  ASSERT_EQ(g.panelShown(), "defeat");
  // Closing the panel does not revive the lost level. panelShown() keeps naming the last panel, so
  // a menu that opened after the click would change it.
  g.onDialogClosed(GameDialog::CONTINUE);
  clickOn(menu);
  frame();
  EXPECT_EQ(g.panelShown(), "defeat");
}

}  // namespace
