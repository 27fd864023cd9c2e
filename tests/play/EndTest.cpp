// The end of a level: victory, the two defeats, the panels, the result records and the progress.
#include <gtest/gtest.h>

#include "board/BallView.hpp"
#include "board/BallsColors.hpp"
#include "core/Fader.hpp"
#include "play/Cannon.hpp"
#include "play/GameFixture.hpp"
#include "play/Tutorial.hpp"

namespace {

namespace layouts = playtest::layouts;

// Fixture for what follows a level's end. A test starts a level, ends it by play or by a direct
// call, waits for the panel, and reads the player's choice from the record that a later frame()
// returns.
class End : public playtest::GameTest {
 protected:
  // Plays until the panel of the level's end is open, or gives up after `seconds`.
  void untilPanel(double seconds = 6) {
    // Counts 35 frames to a second, so the default of 6 s allows 210 frames. Giving up fails
    // nothing by itself; the caller has to check which panel is shown.
    for (int i = 0; i < static_cast<int>(seconds * 35) && game->panelShown().empty(); ++i) frame();
  }
  std::shared_ptr<rt::MovieClip> panel(const char* name) const { return game->dialogClip()->panel(name); }
  void press(const char* panelName, const char* button) { clickOn(panel(panelName)->getChildByName(button)); }
};

TEST_F(End, AScriptedShotWinsAndTheBestScoreIsSaved) {
  auto& g = start("l2", layouts::twoRed());
  // The launcher needs 0.5 s to reload before its first shot, and 0.6 s covers that.
  play(0.6);
  shoot(292, 300);
  untilPanel();
  ASSERT_TRUE(g.levelResult());
  EXPECT_TRUE(g.levelResult()->victory);
  EXPECT_EQ(g.panelShown(), "victory");
  EXPECT_TRUE(g.dialogClip()->visible());
  EXPECT_TRUE(panel("victory")->visible());
  EXPECT_FALSE(panel("defeat")->visible());
  // The score is the balls left at the win, the loaded one included.
  EXPECT_EQ(stats->scoreFor("l2"), 39u);
  EXPECT_TRUE(stats->isLevelCompleted("l2"));
  // The steam stands where it stood.
  EXPECT_FALSE(rt::Anim::tweens().isTweening(g.sceneClip()->getChildByName("steam_animation")));
  // 39 balls at 0.04 s each count up in 1.56 s after the 0.5 s delay, so the count is over before
  // the press.
  play(2.5);
  press("victory", "next_btn");
  auto r = frame();
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->victory);
  EXPECT_TRUE(r->next);
  // The saved record holds it after a restart of the game.
  finish();
  auto reopened = openStats();
  EXPECT_EQ(reopened->scoreFor("l2"), 39u);
}

TEST_F(End, VictoryPanelCountsUpTicksAndAwardsTheStar) {
  auto& g = start("l3", layouts::twoRed());  // 12 balls: gold 3
  g.victory();
  untilPanel();
  auto score = ChildPath::as<rt::TextField>(panel("victory"), "score_txt");
  auto star = ChildPath::as<rt::MovieClip>(panel("victory"), "star");
  EXPECT_EQ(score->text(), "0");
  EXPECT_EQ(star->currentFrame(), 1);
  // Still inside the 0.5 s delay, so nothing has been counted. The next 0.6 s brings the total to
  // 1.05 s, past the end of the count at 0.98 s.
  play(0.45);
  EXPECT_EQ(score->text(), "0");
  play(0.6);  // 12 balls count in 0.48 s after the 0.5 s delay
  EXPECT_EQ(score->text(), "12");
  EXPECT_EQ(star->currentFrame(), 3);
  EXPECT_TRUE(sounding("gold"));
  EXPECT_EQ(ChildPath::as<rt::TextField>(g.sceneClip(), "balls_text_mc/balls_txt")->text(), "0");
}

TEST_F(End, TheGoldStarNeedsTheGoldScoreInBallsLeft) {
  struct Case {
    int shots;
    std::uint32_t balls;
    int star;
  };
  // The two cases stand on either side of the gold limit: 12 - 9 = 3 balls just reach it, 12 - 10
  // = 2 fall one short. The star's frame number is the star awarded, and frame 1 is the clip
  // before any award.
  for (const Case k : {Case{9, 3, 3}, Case{10, 2, 2}}) {
    auto& g = start("l3", layouts::row());             // 12 balls: gold 3
    for (int i = 0; i < k.shots; ++i) shoot(20, 300);  // away from the cluster
    ASSERT_EQ(g.launcher().balls(), k.balls);
    g.victory();
    untilPanel();
    play(1.2);
    EXPECT_EQ(ChildPath::as<rt::MovieClip>(panel("victory"), "star")->currentFrame(), k.star) << k.balls;
    finish();
  }
}

TEST_F(End, ScoreCountUpTable) {
  struct Case {
    std::uint32_t balls;
    std::uint32_t star;
    int ticks;
    const char* starSound;
  };
  // With 0 balls there is nothing to tick, yet the star and its sound must still come.
  for (const Case k : {Case{0, 2, 0, "silver"}, Case{1, 2, 1, "silver"}, Case{5, 3, 5, "gold"}}) {
    auto& g = start("l2");
    auto dialog = g.dialogClip();
    dialog->show("victory");
    int ticks = 0;
    auto score = ChildPath::as<rt::TextField>(dialog->panel("victory"), "score_txt");
    std::string last = "0";
    // Count and star are handed straight to the dialog, so neither depends on the balls the level
    // really has.
    dialog->victory(k.balls, k.star);
    // 60 steps make one second, enough for the longest case: 0.5 + 5 * 0.04 = 0.7 s. A step is
    // shorter than the 0.04 s between balls, so no two ticks fall into one step.
    for (int i = 0; i < 60; ++i) {
      tick(1.0 / 60);
      if (score->text() != last && sounding("tick")) ++ticks;
      last = score->text();
      // Silenced after every step, so that a tick heard in the next step is a new one and not the
      // rest of the last.
      rt::SoundRegistry::shared().stop("tick");
    }
    EXPECT_EQ(ticks, k.ticks) << k.balls;
    EXPECT_EQ(score->text(), std::to_string(k.balls));
    EXPECT_EQ(ChildPath::as<rt::MovieClip>(dialog->panel("victory"), "star")->currentFrame(),
              static_cast<int>(k.star));
    EXPECT_TRUE(sounding(k.starSound)) << k.balls;
    finish();
    // Two cases in a row expect "silver"; a sound left from the first would let the second pass
    // without its own.
    rt::SoundRegistry::shared().removeAll();
  }
}

TEST_F(End, DestroyDuringTheCountUpAwardsNoStar) {
  auto& g = start("l2");
  auto dialog = g.dialogClip();
  dialog->show("victory");
  dialog->victory(20, 3);
  // 20 balls would count until 0.5 + 20 * 0.04 = 1.3 s, so destroy() at 0.7 s cuts into the count.
  // The further 1.5 s runs well past the moment the star was due.
  wait(0.7);
  dialog->destroy();
  wait(1.5);
  EXPECT_EQ(ChildPath::as<rt::MovieClip>(dialog->panel("victory"), "star")->currentFrame(), 1);
  EXPECT_FALSE(sounding("gold"));
}

TEST_F(End, GlueBelowTheLineLosesTheLevel) {
  auto& g = start("l2", layouts::belowLine());
  untilPanel();
  ASSERT_TRUE(g.levelResult());
  EXPECT_FALSE(g.levelResult()->victory);
  EXPECT_EQ(g.panelShown(), "defeat");
  EXPECT_FALSE(g.sceneClip()->getChildByName("bottomline")->visible());
  EXPECT_TRUE(stats->wonLevel == false);
  EXPECT_FALSE(stats->isLevelCompleted("l2"));
  // The steam goes on after a defeat.
  EXPECT_TRUE(rt::Anim::tweens().isTweening(g.sceneClip()->getChildByName("steam_animation")));
}

TEST_F(End, ResultRecordsForEveryChoice) {
  struct Case {
    const char* end;  // "victory", "defeat" or "menu"
    const char* button;
    bool victory, next, restart, back;
  };
  const Case cases[] = {
      {"victory", "next_btn", true, true, false, false},
      {"victory", "restart_btn", true, false, true, false},
      {"victory", "menu_btn", true, false, false, true},
      {"defeat", "restart_btn", false, false, true, false},
      {"defeat", "menu_btn", false, false, false, true},
      {"defeat", "skip_btn", false, true, false, false},
      {"menu", "restart_btn", false, false, true, false},
      {"menu", "menu_btn", false, false, false, true},
  };
  for (const auto& k : cases) {
    auto& g = start("l2", layouts::twoRed());
    // A std::string makes the comparisons below go by text; two const char pointers would be
    // compared by address.
    const std::string end = k.end;
    if (end == "victory") g.victory();
    if (end == "defeat") g.defeat();
    if (end == "menu") g.showDialog("menu");
    untilPanel();
    ASSERT_EQ(g.panelShown(), end);
    // All 40 balls of l2 would count until 0.5 + 40 * 0.04 = 2.1 s, so the victory buttons are
    // pressed while the score is still running and must answer all the same.
    play(1.1);
    press(k.end, k.button);
    auto r = frame();
    ASSERT_TRUE(r) << k.end << " " << k.button;
    EXPECT_EQ(r->victory, k.victory) << k.end << " " << k.button;
    EXPECT_EQ(r->next, k.next) << k.end << " " << k.button;
    EXPECT_EQ(r->restart, k.restart) << k.end << " " << k.button;
    EXPECT_EQ(r->back, k.back) << k.end << " " << k.button;
    EXPECT_FALSE(stats->isPlaying());
    finish();
  }
}

TEST_F(End, ContinueOnTheMenuPanelResumesPlay) {
  auto& g = start("l2");
  g.showDialog("menu");
  untilPanel();
  play(1.1);
  press("menu", "continue_btn");
  EXPECT_FALSE(g.isPaused());
  EXPECT_FALSE(g.dialogClip()->visible());
  EXPECT_FALSE(g.levelResult());
  EXPECT_TRUE(stats->isPlaying());
  // Continue is the one choice on the menu panel that yields no result record: the level stays
  // open and the statistics still count it as being played.
  EXPECT_FALSE(frame());
}

TEST_F(End, RestartFromTheMenuKeepsAnEarlierBestScore) {
  auto& first = start("l2", layouts::twoRed());
  first.victory();
  finish();
  // No ball was shot, so the win stores the full 40.
  ASSERT_EQ(stats->scoreFor("l2"), 40u);
  auto& g = start("l2");
  g.showDialog("menu");
  untilPanel();
  // Leaving by restart ends this run as not won, but must not overwrite the 40 stored before.
  g.onDialogClosed(GameDialog::RESTART);
  EXPECT_EQ(stats->scoreFor("l2"), 40u);
  EXPECT_FALSE(stats->wonLevel);
}

TEST_F(End, SkipWithThreeSkipsUsedMovesOnWithoutSkipping) {
  // Three levels skipped already.
  for (const char* name : {"l1", "l2", "l3"}) {
    // skipLevel() takes no name and works on the level started last, so each pass has to start and
    // lose its level first.
    stats->levelStart(name);
    stats->levelEnd(false);
    stats->skipLevel();
  }
  ASSERT_EQ(stats->skipsLeft(), 0u);
  auto& g = start("l4");
  g.defeat();
  untilPanel();
  g.onDialogClosed(GameDialog::SKIP);
  auto r = frame();
  ASSERT_TRUE(r);
  // The player still moves on to the next level, but l4 is recorded neither as skipped nor as
  // completed.
  EXPECT_TRUE(r->next);
  EXPECT_FALSE(stats->isLevelSkipped("l4"));
  EXPECT_FALSE(stats->isLevelCompleted("l4"));
}

TEST_F(End, SkipWhenAllowedCompletesTheLevel) {
  auto& g = start("l2");
  g.defeat();
  untilPanel();
  g.onDialogClosed(GameDialog::SKIP);
  // The skip is recorded within onDialogClosed() itself, so no frame is needed before these
  // checks.
  EXPECT_TRUE(stats->isLevelSkipped("l2"));
  EXPECT_TRUE(stats->isLevelCompleted("l2"));
}

TEST_F(End, TheFirstEndWinsAndALateReportOnlyCallsTheHook) {
  auto& g = start("l2");
  g.defeat();
  // The level has already ended in defeat, so this call changes neither the result nor the record.
  g.victory();
  ASSERT_TRUE(g.levelResult());
  EXPECT_FALSE(g.levelResult()->victory);
  EXPECT_FALSE(stats->isLevelCompleted("l2"));
  g.defeat();
  untilPanel();
  EXPECT_EQ(g.panelShown(), "defeat");
}

TEST_F(End, AfterAVictoryTheBoardGoesOnButTheLauncherStandsStill) {
  auto& g = start("l2", layouts::twoRed());
  // An aim point that would turn a working launcher by 45 degrees; the rotation of 0 below shows
  // that it is no longer updated.
  stage->pointerMove(392, 665);
  g.victory();
  play(0.2);
  EXPECT_DOUBLE_EQ(g.launcher().sprite()->rotation(), 0);
  // The pause comes between 0.2 s and 0.4 s after the win, and until then the board keeps moving.
  EXPECT_FALSE(g.isPaused());
  play(0.2);
  EXPECT_TRUE(g.isPaused());
}

TEST_F(End, ADefeatUnderTheMenuPanelReplacesIt) {
  auto& g = start("l2");
  g.showDialog("menu");
  untilPanel();
  g.onLevelFailed();
  play(0.4);
  EXPECT_EQ(g.panelShown(), "defeat");
  EXPECT_TRUE(panel("defeat")->visible());
  EXPECT_FALSE(panel("menu")->visible());
}

TEST_F(End, TheTutorialLeavesTheScreenAtTheEnd) {
  auto& g = start("l1");
  play(1.1);
  // Without this check the last one would also pass if the tutorial had never been on the screen.
  ASSERT_TRUE(g.tutorialClip()->parent());
  g.defeat();
  // No frame runs in between: the end of the level itself takes the clip off.
  EXPECT_FALSE(g.tutorialClip()->parent());
}

TEST_F(End, RateButtonSendsNoCode) {
  auto& g = start("l2");
  g.victory();
  untilPanel();
  play(1.1);
  press("victory", "rateme_btn");
  // The button opens one address and leaves the panel as it is, so there is no result to return.
  EXPECT_FALSE(frame());
  EXPECT_TRUE(g.dialogClip()->visible());
  EXPECT_TRUE(sounding("btn_down"));
  EXPECT_EQ(urls->opened.size(), 1u);
}

TEST_F(End, FullScreenAdvertisementsFollowLevelThree) {
  struct Case {
    const char* level;
    bool won;
    bool shown;
  };
  for (const Case k :
       {Case{"l3", true, false}, Case{"l3", false, false}, Case{"l4", true, true}, Case{"l4", false, true}}) {
    // Taken anew in every pass, because the end of the loop body replaces the shared service and
    // an older reference would no longer be the one in use.
    auto& ads = dynamic_cast<rt::LocalAdService&>(rt::AdService::shared());
    ads.preloadInterstitial();
    ads.update();
    ASSERT_TRUE(ads.isInterstitialReady());
    auto& g = start(k.level);
    if (k.won)
      g.victory();
    else
      g.defeat();
    // Checked straight after the end is reported, before any frame. Winning or losing makes no
    // difference; the level alone decides.
    EXPECT_EQ(ads.interstitialShowing(), k.shown) << k.level << (k.won ? " won" : " lost");
    finish();
    rt::AdService::replaceShared(nullptr);
  }
}

TEST_F(End, ARewardJustAfterTheWinCountsOnThePanelButNotInTheStoredScore) {
  auto& g = start("l2", layouts::twoRed());
  g.victory();
  // Read before the reward, because victory() stores the score at the moment it is called. The
  // panel takes its count later, so it shows 40 + 3 = 43 while the record stays at 40.
  const auto stored = stats->scoreFor("l2");
  g.combo("EXTRA", 3);  // balls brought down by the last break
  untilPanel();
  play(2.5);  // 43 balls count up in 1.72 s after the 0.5 s delay
  EXPECT_EQ(stats->scoreFor("l2"), stored);
  EXPECT_EQ(ChildPath::as<rt::TextField>(panel("victory"), "score_txt")->text(), std::to_string(stored + 3));
}

}  // namespace
