// The bot on the real play screen over the headless host: the pointer turns the launcher to the
// direction it chose, it wins short shipped levels within their ball count, and a run is the
// same run again with the same seeds.
#include <gtest/gtest.h>

#include "LevelRun.hpp"
#include "play/Cannon.hpp"
#include "play/GameState.hpp"

namespace {

TEST(PlayBot, PointerTurnsTheLauncherToTheChosenDirection) {
  BotOptions options;
  options.level = "l2";
  LevelRun run(options);
  ASSERT_TRUE(run.ready()) << run.failure();
  for (int i = 0; i < 25; ++i) run.bot().frame();
  for (int degrees : {-143, -120, -91, -90, -89, -61, -37}) {
    SCOPED_TRACE(degrees);
    const auto before = run.game().launcher().balls();
    ASSERT_TRUE(run.bot().fire(degrees));
    EXPECT_EQ(run.game().launcher().rotation(), degrees);
    EXPECT_LT(run.game().launcher().balls(), before + 1);
    run.bot().settle();
    if (run.game().levelResult()) break;
  }
}

TEST(PlayBot, WinsShortLevels) {
  for (const char* level : {"l2", "l5", "l11", "l29"}) {
    SCOPED_TRACE(level);
    BotOptions options;
    options.level = level;
    const BotReport report = LevelRun::play(options);
    EXPECT_TRUE(report.won) << report.reason;
    EXPECT_GT(report.ballsLeft, 0u);
    EXPECT_GT(report.shots, 0u);
    EXPECT_EQ(report.gold, report.ballsLeft >= report.goldScore);
  }
}

TEST(PlayBot, SameSeedsSameRun) {
  BotOptions options;
  options.level = "l12";
  options.seed = 3;
  options.setOffset = 2;
  const BotReport first = LevelRun::play(options);
  const BotReport again = LevelRun::play(options);
  EXPECT_EQ(first.won, again.won);
  EXPECT_EQ(first.shots, again.shots);
  EXPECT_EQ(first.ballsLeft, again.ballsLeft);
  options.seed = 4;
  options.setOffset = 3;
  const BotReport other = LevelRun::play(options);
  EXPECT_TRUE(other.shots != first.shots || other.ballsLeft != first.ballsLeft);
}

// With boosters in hand the bot clicks one on when a plain shot would break nothing, and never
// spends more than the player owns.
TEST(PlayBot, SpendsBoostersWhenAPlainShotDoesLittle) {
  BotOptions options;
  options.level = "l19";  // no two neighbours alike: plain shots often break nothing
  options.boosters = 2;
  const BotReport report = LevelRun::play(options);
  EXPECT_TRUE(report.won) << report.reason;
  EXPECT_GE(report.boostersUsed, 1u);
  EXPECT_LE(report.boostersUsed, 4u);
  options.boosters = 0;
  EXPECT_EQ(LevelRun::play(options).boostersUsed, 0u);
}

TEST(PlayBot, UnknownLevelIsReportedNotPlayed) {
  BotOptions options;
  options.level = "l999";
  LevelRun run(options);
  EXPECT_FALSE(run.ready());
  const BotReport report = run.play();
  EXPECT_FALSE(report.won);
  EXPECT_FALSE(report.reason.empty());
}

}  // namespace
