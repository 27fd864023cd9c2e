/*
 * Drives the player's progress through levels won, lost and skipped, and compares both the answers
 * in memory and the JSON record on disk. A small fixture ties a levels document to a fresh storage
 * folder, plants records, reads back what was flushed and opens further Stats on the same files to
 * play a restart. Level results go to the current level, so levelStart has to come before levelEnd
 * or skipLevel. The later tests turn to records that are malformed, at the size limit or
 * impossible to write, where play must go on.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "core/GameEvent.hpp"
#include "core/GlobalDispatcher.hpp"
#include "core/LevelsReader.hpp"
#include "core/Stats.hpp"
#include "storage/TempDir.hpp"

namespace {

using nlohmann::json;

// A levels document of normal levels l1..lN with the given ball counts, plus a bonus level b1.
std::shared_ptr<Levels> levelsWithCounts(const std::vector<uint32_t>& counts) {
  std::string text = "<levels>\n";
  auto add = [&](const std::string& name, uint32_t count) {
    text += "<level name=\"" + name + "\"><balls><count>" + std::to_string(count) +
            "</count></balls><weather><forecast><temperature>0</temperature><percent>100</percent>"
            "</forecast></weather></level>\n";
  };
  // Index i becomes level i + 1: {40, 45} gives l1 with 40 balls and l2 with 45.
  for (size_t i = 0; i < counts.size(); ++i) add("l" + std::to_string(i + 1), counts[i]);
  add("b1", 20);
  // The reader refuses a document without normal levels, so `counts` must hold at least one entry.
  return LevelsReader::read(text + "</levels>", "stats-test.xml");
}

// At 40 balls a level the gold score is 10.
std::shared_ptr<Levels> levels(uint32_t total) { return levelsWithCounts(std::vector<uint32_t>(total, 40)); }

// Progress on a fresh storage directory; `reopen` makes a new Stats on the same files, as a restart does.
class Progress {
 public:
  explicit Progress(std::shared_ptr<Levels> levels) : levels_(std::move(levels)) {}

  // Has to be the file Stats itself saves to, since records are planted and read back under this
  // name.
  std::filesystem::path file() const { return dir_.path() / "progress2.json"; }
  // The temporary stream closes at the end of the statement, so the text is on disk before a Stats
  // opens it.
  void writeRecord(const std::string& text) const { std::ofstream(file(), std::ios::binary) << text; }
  // The record exactly as the last flush left it on disk.
  json flushed() const {
    std::ifstream in(file());
    // Throws when the file is absent or is not JSON, which fails the calling test.
    return json::parse(in);
  }
  // Each call builds a new Storage on the same folder and shares only the levels, so two Stats
  // from here have nothing but the files in common. `ops` lets a test replace single file
  // operations.
  std::unique_ptr<Stats> open(rt::StorageFileOps ops = rt::StorageFileOps::system()) const {
    return std::make_unique<Stats>(levels_, std::make_shared<rt::Storage>(dir_.path(), ops));
  }
  // Writes the record and opens the progress on it, the loader's lines kept out of the test's output.
  std::unique_ptr<Stats> openQuietly(const std::string& record) const {
    writeRecord(record);
    testing::internal::CaptureStderr();
    auto stats = open();
    // The text is dropped, but the call is needed: it gives stderr back, and googletest allows
    // only one capture at a time.
    testing::internal::GetCapturedStderr();
    return stats;
  }
  const std::filesystem::path& dir() const { return dir_.path(); }

 private:
  TempDir dir_;
  std::shared_ptr<Levels> levels_;
};

// Plays one level to a win. levelEnd takes no name and scores the level started last, so the order
// matters, and `name` stays the current level afterwards. Nothing here asks whether the level is
// open, so tests can win levels in any order.
void win(Stats& stats, const std::string& name, uint32_t score, uint32_t presents = 0) {
  stats.levelStart(name);
  stats.levelEnd(true, score, presents);
}

TEST(Stats, FirstStart) {
  Progress progress(levels(5));
  auto stats = progress.open();
  EXPECT_FALSE(stats->levelCurrent().has_value());
  EXPECT_EQ(stats->levelMax(), "l1");
  EXPECT_EQ(stats->levelNext(), "l1");
  EXPECT_EQ(stats->gameCoin, 6u);
  EXPECT_EQ(stats->removecolorBonusNum, 0u);
  EXPECT_EQ(stats->anyballBonusNum, 0u);
  EXPECT_TRUE(stats->soundSwitch());
  EXPECT_TRUE(stats->musicSwitch());
  EXPECT_FALSE(stats->isPlaying());
  EXPECT_EQ(stats->skipsLeft(), 3u);
  // Only l1 is open at the start; the bonus level b1 and the unknown name x are as closed as l2.
  for (const char* name : {"l1", "l2", "l3", "l5", "b1", "x"})
    EXPECT_EQ(stats->isLevelAvailable(name), std::string(name) == "l1") << name;
  EXPECT_FALSE(std::filesystem::exists(progress.file())) << "nothing is written before the first save";
}

TEST(Stats, GoldScoreIsAQuarterOfTheBallCount) {
  Progress progress(levelsWithCounts({40, 45, 31, 81, 16, 3}));
  auto stats = progress.open();
  struct Case {
    const char* name;
    uint32_t gold;
  };
  // The quarter is a whole-number division: 45 balls give 11, 31 give 7 and 3 give 0. An unknown
  // level gives 0 as well.
  const Case cases[] = {{"l1", 10}, {"l2", 11}, {"l3", 7}, {"l4", 20},
                        {"l5", 4},  {"l6", 0},  {"b1", 5}, {"l99", 0}};
  for (const Case& c : cases) EXPECT_EQ(stats->levelGoldScore(c.name), c.gold) << c.name;

  win(*stats, "l1", 9);
  EXPECT_FALSE(stats->isLevelGold("l1"));
  // The limit itself is enough: 10 of 40 is gold where 9 was not.
  win(*stats, "l1", 10);
  EXPECT_TRUE(stats->isLevelGold("l1"));
  EXPECT_TRUE(stats->isLevelGold()) << "no name means the current level";
  EXPECT_EQ(stats->levelGoldScore(), 10u);
  win(*stats, "l6", 0);
  EXPECT_TRUE(stats->isLevelGold("l6")) << "gold score 0: any completion is gold";
  EXPECT_FALSE(stats->isLevelGold("l2"));
  // Its gold score is 0 too, but it was not completed, and gold needs a completion.
  EXPECT_FALSE(stats->isLevelGold("l99"));
}

TEST(Stats, AWinKeepsTheBestScore) {
  Progress progress(levels(5));
  auto stats = progress.open();
  // A win with score 0 still completes the level and opens the next, so completion must not be
  // judged by a score above zero.
  win(*stats, "l1", 0);
  EXPECT_TRUE(stats->isLevelCompleted("l1"));
  EXPECT_EQ(stats->scoreFor("l1"), 0u);
  EXPECT_TRUE(stats->isLevelAvailable("l2"));
  win(*stats, "l1", 12);
  win(*stats, "l1", 7);
  win(*stats, "l1", 12);
  // Neither the later 7 nor the repeated 12 changes the best score.
  EXPECT_EQ(stats->scoreFor("l1"), 12u);
  EXPECT_TRUE(stats->wonLevel);
  EXPECT_FALSE(stats->isPlaying());

  stats->levelStart("l2");
  EXPECT_TRUE(stats->isPlaying());
  // Starting a level clears the result of the previous one.
  EXPECT_FALSE(stats->wonLevel);
  stats->levelEnd(false, 30);
  EXPECT_FALSE(stats->isLevelCompleted("l2")) << "a lost level changes no score";
  EXPECT_FALSE(stats->wonLevel);
}

TEST(Stats, ALostLevelStillStoresSpentBoosters) {
  Progress progress(levels(5));
  auto stats = progress.open();
  stats->removecolorBonusNum = 2;
  stats->anyballBonusNum = 1;
  stats->saveCoin();
  stats->levelStart("l1");
  stats->removecolorBonusNum = 1;  // shot during the level
  stats->gameCoin = 1;             // five more balls
  EXPECT_EQ(progress.flushed()["removecolorBonusNum"], 2) << "counts are plain values until saved";
  // Ending the level saves the three counts even on a loss, while the score of 99 is thrown away.
  stats->levelEnd(false, 99);
  json record = progress.flushed();
  EXPECT_EQ(record["removecolorBonusNum"], 1);
  EXPECT_EQ(record["anyballBonusNum"], 1);
  EXPECT_EQ(record["gameCoin"], 1);
  EXPECT_EQ(record["topScores"], json::object());
}

TEST(Stats, SavesTheCountsOnTheGameEventWhileItLives) {
  // Whoever holds a Stats (the game, the harness, the bot) has booster purchases saved at once.
  Progress progress(levels(5));
  {
    auto stats = progress.open();
    stats->gameCoin = 2;
    stats->anyballBonusNum = 1;
    GameEvent changed(GameEvent::FLUSH_TIPS_NUM);
    // No save method is called here: the event alone has to bring the counts to disk.
    GlobalDispatcher::dispatcher().dispatchEvent(changed);
    EXPECT_EQ(progress.flushed()["gameCoin"], 2);
    EXPECT_EQ(progress.flushed()["anyballBonusNum"], 1);
  }
  // Gone, it hears nothing more: the event reaches no freed progress.
  std::filesystem::remove(progress.file());
  // The record was deleted first so that a listener left behind would show itself by creating the
  // file again.
  GameEvent later(GameEvent::FLUSH_TIPS_NUM);
  GlobalDispatcher::dispatcher().dispatchEvent(later);
  EXPECT_FALSE(std::filesystem::exists(progress.file()));
}

TEST(Stats, PresentsAreKeptForWinsWithAStar) {
  Progress progress(levels(3));
  auto stats = progress.open();
  win(*stats, "l1", 5, 0);
  win(*stats, "l2", 5, 2);
  // A later win without a star must not take the earlier one away. The record keeps only that
  // there was one, so 2 is stored as true.
  win(*stats, "l2", 6, 0);
  EXPECT_EQ(stats->presents(), (std::map<std::string, bool>{{"l2", true}}));
  EXPECT_EQ(progress.flushed()["presents"], json({{"l2", true}}));
}

TEST(Stats, CanSkipLevel) {
  struct Case {
    const char* what;
    std::vector<std::string> skipped;  // levels skipped before
    std::vector<std::string> won;      // levels won before
    std::string current;
    bool canSkip;
  };
  // A skip needs a started normal level that is neither completed nor skipped, is not the last one
  // (l5 of 5) and comes with fewer than three skips in use. With two used the third is still
  // granted.
  const Case cases[] = {
      {"an open normal level", {}, {}, "l1", true},
      {"the last level", {}, {"l1", "l2", "l3", "l4"}, "l5", false},
      {"a completed level", {}, {"l1"}, "l1", false},
      {"a skipped level", {"l1"}, {}, "l1", false},
      {"a bonus level", {}, {}, "b1", false},
      {"three skipped", {"l1", "l2", "l3"}, {}, "l4", false},
      {"two skipped", {"l1", "l2"}, {}, "l3", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Progress progress(levels(5));
    auto stats = progress.open();
    for (auto& name : c.won) win(*stats, name, 1);
    // Done after the wins, because winning a skipped level would release its skip.
    for (auto& name : c.skipped) {
      stats->levelStart(name);
      stats->skipLevel();
    }
    stats->levelStart(c.current);
    EXPECT_EQ(stats->canSkipLevel(), c.canSkip);
    // `auto` makes a copy, so the skip below cannot change the list it is compared with.
    auto before = stats->levelsSkipped();
    // Called even where skipping is not allowed; it must then leave the list as it was.
    stats->skipLevel();
    EXPECT_EQ(stats->levelsSkipped().size(), before.size() + (c.canSkip ? 1 : 0));
  }
  Progress progress(levels(5));
  EXPECT_FALSE(progress.open()->canSkipLevel()) << "no level started";
}

TEST(Stats, ASkipCompletesWithScoreZeroAndReachesStorageInTwoFlushes) {
  Progress progress(levels(5));
  auto stats = progress.open();
  win(*stats, "l1", 8);
  win(*stats, "l2", 8);
  stats->levelStart("l3");
  stats->levelEnd(false);
  // Works after the level has ended, since the lost l3 is still the current level. It counts as a
  // win with score 0 and uses one of three skips.
  stats->skipLevel();

  EXPECT_EQ(stats->scoreFor("l3"), 0u);
  EXPECT_TRUE(stats->isLevelCompleted("l3"));
  EXPECT_TRUE(stats->isLevelSkipped("l3"));
  EXPECT_EQ(stats->skipsLeft(), 2u);
  EXPECT_TRUE(stats->isLevelAvailable("l4"));
  EXPECT_TRUE(stats->wonLevel);
  EXPECT_EQ(stats->levelNext(), "l4");

  json record = progress.flushed();
  EXPECT_EQ(record["topScores"]["l3"], 0);
  EXPECT_EQ(record["skipped"], json::array()) << "the name is appended after the save";

  // The list belongs to the record now: whichever write flushes next carries it.
  stats->saveMusicState(false);
  EXPECT_EQ(progress.flushed()["skipped"], json({"l3"}));
  EXPECT_EQ(progress.flushed()["music"], false);

  // The first Stats is still alive, but this one knows only what was flushed.
  auto restarted = progress.open();
  EXPECT_TRUE(restarted->isLevelSkipped("l3"));
  EXPECT_EQ(restarted->skipsLeft(), 2u);
  EXPECT_FALSE(restarted->musicSwitch());
  EXPECT_TRUE(restarted->soundSwitch());
}

TEST(Stats, WinningASkippedLevelFreesTheSkip) {
  struct Case {
    uint32_t score;
    uint32_t best;
  };
  // A win with 0 leaves the same best score as the skip did, so the release of the skip has to
  // come from the win itself and not from a better score.
  for (const Case& c : {Case{6, 6}, Case{0, 0}}) {
    SCOPED_TRACE(c.score);
    Progress progress(levels(5));
    auto stats = progress.open();
    stats->levelStart("l1");
    stats->skipLevel();
    ASSERT_EQ(stats->skipsLeft(), 2u);
    win(*stats, "l1", c.score);
    EXPECT_FALSE(stats->isLevelSkipped("l1"));
    EXPECT_EQ(stats->skipsLeft(), 3u);
    EXPECT_EQ(stats->scoreFor("l1"), c.best);
    EXPECT_EQ(progress.flushed()["skipped"], json::array());
    EXPECT_EQ(progress.flushed()["topScores"]["l1"], c.best);
  }
}

TEST(Stats, AvailabilityFollowsThePreviousLevel) {
  Progress progress(levels(6));
  auto stats = progress.open();
  win(*stats, "l1", 1);
  win(*stats, "l2", 1);
  win(*stats, "l3", 1);
  EXPECT_TRUE(stats->isLevelAvailable("l4"));
  EXPECT_FALSE(stats->isLevelAvailable("l5")) << "only l3 completed";
  stats->levelStart("l4");
  stats->skipLevel();
  // Skipping l4 does not close it: l3 before it is still completed.
  EXPECT_TRUE(stats->isLevelAvailable("l4"));
  EXPECT_TRUE(stats->isLevelAvailable("l5")) << "a skipped level counts as completed";
  EXPECT_FALSE(stats->isLevelAvailable("l6"));
}

TEST(Stats, NextAndFurthestLevel) {
  struct Case {
    const char* what;
    uint32_t total;
    std::vector<uint32_t> won;
    std::optional<uint32_t> current;
    std::string next, max;
  };
  // The furthest level is the first one not completed, the next level the one after the current if
  // that was completed. With 1, 2, 4 and 5 won and 5 current, next is l6 but furthest is l3. A
  // lost l3 remains next, replaying l2 leads to l3 although that is won, and without a current
  // level both agree. Neither goes past the last level.
  const Case cases[] = {
      {"after winning 7 of 30", 30, {1, 2, 3, 4, 5, 6, 7}, 7, "l8", "l8"},
      {"after replaying 2 with 1..7 won", 30, {1, 2, 3, 4, 5, 6, 7}, 2, "l3", "l8"},
      {"no level started", 30, {1, 2, 3}, std::nullopt, "l4", "l4"},
      {"a gap below the furthest", 10, {1, 2, 4, 5}, 5, "l6", "l3"},
      {"lost level 3 of 10", 10, {1, 2}, 3, "l3", "l3"},
      {"everything won", 3, {1, 2, 3}, 3, "l3", "l3"},
      {"everything won, none started", 3, {1, 2, 3}, std::nullopt, "l3", "l3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Progress progress(levels(c.total));
    auto stats = progress.open();
    for (uint32_t n : c.won) win(*stats, "l" + std::to_string(n), 1);
    auto fresh = progress.open();  // a restart: nothing started yet
    if (c.current) {
      fresh->levelStart("l" + std::to_string(*c.current));
      // Ended as won only if the level is in the list, so the replay adds no completion that the
      // row does not name.
      fresh->levelEnd(std::find(c.won.begin(), c.won.end(), *c.current) != c.won.end(), 1);
    }
    EXPECT_EQ(fresh->levelNext(), c.next);
    EXPECT_EQ(fresh->levelMax(), c.max);
  }
}

TEST(Stats, LevelConfigDefaultsToTheCurrentLevel) {
  Progress progress(levels(3));
  auto stats = progress.open();
  EXPECT_TRUE(stats->levelConfig().empty());
  stats->levelStart("l2");
  ASSERT_EQ(stats->levelConfig().size(), 1u);
  // The attribute value is a C string, so its characters are compared and not the pointers.
  EXPECT_STREQ(stats->levelConfig()[0].attribute("name").value(), "l2");
  EXPECT_STREQ(stats->levelConfig("b1")[0].attribute("name").value(), "b1");
  EXPECT_EQ(stats->totalLevels(), 3u);
}

TEST(Stats, ProgressSurvivesARestart) {
  Progress progress(levels(5));
  {
    // Kept in a scope of its own so that it is destroyed before the reopening, and only the files
    // carry the values over.
    auto stats = progress.open();
    win(*stats, "l1", 9, 1);
    stats->gameCoin = 12;
    stats->removecolorBonusNum = 2;
    stats->anyballBonusNum = 4;
    stats->saveCoin();
    stats->saveSoundsState(false);
  }
  auto stats = progress.open();
  EXPECT_EQ(stats->scoreFor("l1"), 9u);
  EXPECT_EQ(stats->presents().count("l1"), 1u);
  EXPECT_EQ(stats->gameCoin, 12u);
  EXPECT_EQ(stats->removecolorBonusNum, 2u);
  EXPECT_EQ(stats->anyballBonusNum, 4u);
  EXPECT_FALSE(stats->soundSwitch());
  EXPECT_TRUE(stats->musicSwitch());
  // The current level is not part of the record; after a restart none is started.
  EXPECT_FALSE(stats->levelCurrent().has_value());
  EXPECT_EQ(stats->levelMax(), "l2");
}

TEST(Stats, ARecordOfTheWrongKindKeepsWhatIsReadable) {
  struct Case {
    const char* what;
    std::string record;
    std::map<std::string, uint32_t> scores;
    std::vector<std::string> skipped;
    uint32_t coins, removecolor, anyball;
    bool sound, music;
  };
  // Entries are judged one by one. Numbers are cut and held to the unsigned range (7.9 gives 7, -4
  // gives 0, 1e30 gives 4294967295), numeric text counts ("3" gives 3), and other scores are
  // dropped. Coins that are null or unreadable fall back to 6. Anyball is read only when
  // removecolor is present. Of the switches, 0 and "" mean off, null keeps the default, and a
  // filled list means on. Skipped names are kept once, in order.
  const Case cases[] = {
      {"scores not a map", R"({"topScores": "lots", "gameCoin": 9})", {}, {}, 9, 0, 0, true, true},
      {"some scores unreadable",
       R"({"topScores": {"l1": 5, "l2": "x", "l3": 7.9, "l4": null, "l5": "3"}})",
       {{"l1", 5}, {"l3", 7}, {"l5", 3}},
       {},
       6,
       0,
       0,
       true,
       true},
      {"negative and huge",
       R"({"topScores": {"l1": -4, "l2": 1e30}, "gameCoin": -1})",
       {{"l1", 0}, {"l2", 4294967295u}},
       {},
       0,
       0,
       0,
       true,
       true},
      {"skipped not a list",
       R"({"skipped": "l2", "topScores": {"l1": 1}})",
       {{"l1", 1}},
       {},
       6,
       0,
       0,
       true,
       true},
      {"skipped with junk",
       R"({"skipped": ["l2", 3, null, "l2", "l4"]})",
       {},
       {"l2", "l4"},
       6,
       0,
       0,
       true,
       true},
      {"coins unreadable",
       R"({"gameCoin": {"n": 1}, "removecolorBonusNum": 2, "anyballBonusNum": 3})",
       {},
       {},
       6,
       2,
       3,
       true,
       true},
      {"coins null", R"({"gameCoin": null, "removecolorBonusNum": 1})", {}, {}, 6, 1, 0, true, true},
      {"anyball only with removecolor", R"({"anyballBonusNum": 5})", {}, {}, 6, 0, 0, true, true},
      {"anyball unreadable",
       R"({"removecolorBonusNum": 1, "anyballBonusNum": [2]})",
       {},
       {},
       6,
       1,
       0,
       true,
       true},
      {"switch truths", R"({"sound": 0, "music": ""})", {}, {}, 6, 0, 0, false, false},
      {"switches null and odd", R"({"sound": null, "music": [false]})", {}, {}, 6, 0, 0, true, true},
      {"empty record", "{}", {}, {}, 6, 0, 0, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Progress progress(levels(5));
    auto stats = progress.openQuietly(c.record);
    EXPECT_EQ(stats->topScores(), c.scores);
    EXPECT_EQ(stats->levelsSkipped(), c.skipped);
    EXPECT_EQ(stats->gameCoin, c.coins);
    EXPECT_EQ(stats->removecolorBonusNum, c.removecolor);
    EXPECT_EQ(stats->anyballBonusNum, c.anyball);
    EXPECT_EQ(stats->soundSwitch(), c.sound);
    EXPECT_EQ(stats->musicSwitch(), c.music);
    // Play goes on and the next save writes a clean record.
    win(*stats, "l1", 2);
    json saved = progress.flushed();
    EXPECT_TRUE(saved["topScores"].is_object());
    EXPECT_TRUE(saved["skipped"].is_array());
    // The parser reports this type only for whole numbers without a sign, so a leftover -1 or text
    // would fail.
    EXPECT_TRUE(saved["gameCoin"].is_number_unsigned());
  }
}

TEST(Stats, EveryFlushWritesWhatTheLoadUnderstood) {
  // Known keys of the wrong kind reach the file as the game read them, whichever save comes
  // first; a key of another version of the game stays as it was.
  const std::string record =
      R"({"sound": "no", "music": 0, "gameCoin": "7", "skipped": "l2", "anyballBonusNum": 5,)"
      R"( "topScores": {"l1": "3", "l2": "x"}, "presents": {"l1": 1, "l3": false}, "future": {"a": [1, 2]}})";
  // The record above as it loads: "no" is non-empty text and so means on, "7" becomes 7, the
  // unreadable l2 score and the false star of l3 fall away. The skipped text and the anyball count
  // without its partner are left out altogether.
  const json understood = {{"sound", true},
                           {"music", false},
                           {"gameCoin", 7},
                           {"topScores", {{"l1", 3}}},
                           {"presents", {{"l1", true}}},
                           {"future", {{"a", {1, 2}}}}};
  struct Case {
    const char* what;
    std::function<void(Stats&)> save;
    // Keys this save adds to the common ones. Only saveCoin writes the booster pair, both 0
    // because the lone anyball count was ignored on loading.
    json alsoWritten;
  };
  // The switches are saved with their present values, so differences from the record on disk come
  // from the loading and not from the save.
  const Case cases[] = {
      {"the effects switch", [](Stats& s) { s.saveSoundsState(s.soundSwitch()); }, json::object()},
      {"the music switch", [](Stats& s) { s.saveMusicState(s.musicSwitch()); }, json::object()},
      {"a booster bought",
       [](Stats& s) { s.saveCoin(); },
       {{"removecolorBonusNum", 0}, {"anyballBonusNum", 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Progress progress(levels(5));
    auto stats = progress.openQuietly(record);
    c.save(*stats);
    json expected = understood;
    // Adds the extra keys or overwrites those already there.
    expected.update(c.alsoWritten);
    EXPECT_EQ(progress.flushed(), expected);
  }

  struct Pair {
    const char* what;
    std::string record;
    json written;
  };
  // An unreadable removecolor is still present: it becomes 0 and lets anyball keep its 3. A null
  // one counts as absent, so the 3 beside it is ignored and not written back.
  const Pair pairs[] = {
      {"the pair, one unreadable",
       R"({"removecolorBonusNum": "x", "anyballBonusNum": 3, "gameCoin": null})",
       {{"removecolorBonusNum", 0}, {"anyballBonusNum", 3}, {"music", true}}},
      {"removecolor null",
       R"({"removecolorBonusNum": null, "anyballBonusNum": 3, "sound": null})",
       {{"music", true}}},
  };
  for (const Pair& c : pairs) {
    SCOPED_TRACE(c.what);
    Progress progress(levels(5));
    auto stats = progress.openQuietly(c.record);
    // Taken before the save, to compare with what a restart reads from the rewritten file.
    const uint32_t anyball = stats->anyballBonusNum;
    stats->saveMusicState(true);
    EXPECT_EQ(progress.flushed(), c.written);
    EXPECT_EQ(progress.open()->anyballBonusNum, anyball) << "read back the same";
  }
}

// Where the bulk of a record at the size limit lies: nothing of it is this game's own.
enum class Bulk { UnknownKey, LevelsThisGameLacks };

// A record file of exactly the largest size a record may be, holding the progress of level l1
// and 3 coins, and a bulk: one key this game does not know, or best scores, stars and skips of
// levels it does not have (which it would save larger: a star's 1 becomes true).
std::string recordAtTheLimit(Bulk bulk) {
  const std::size_t limit = rt::StorageRecord::kMaxFileBytes;
  // Left open inside the topScores object; both branches below close it in their own way.
  const std::string progress = R"({"gameCoin":3,"topScores":{"l1":5)";
  if (bulk == Bulk::UnknownKey) {
    std::string text = progress + R"(},"future":")";
    // The 3 leaves room for the closing quote, the brace and the newline, so the text comes to
    // exactly the limit.
    text += std::string(limit - text.size() - 3, 'x');
    return text + "\"}\n";
  }
  std::string scores, stars, skips;
  // Stops up to 2000 bytes short, which leaves room for one more name of about 1000 bytes and the
  // text around the lists. Spaces fill the remainder.
  for (std::size_t i = 0, bytes = 0; bytes + 2000 < limit; ++i) {
    std::string name = "\"zz" + std::to_string(100000 + i);
    // The opening quote is included, and the closing one makes 1002 bytes. The number stands in
    // front of the padding, so the names remain distinct.
    name.resize(1001, 'x');
    name += '"';
    // The 3 covers ":1" and a comma. A skipped name has no ":1", so the sum is slightly high and
    // errs toward stopping early.
    bytes += name.size() + 3;
    std::string& list = i % 3 == 0 ? scores : i % 3 == 1 ? stars : skips;
    // The scores follow the l1 entry and need a comma from the first name on; the other two lists
    // start empty and need one only between names.
    if (&list == &scores || !list.empty()) list += ',';
    list += &list == &skips ? name : name + ":1";
  }
  std::string text = progress + scores + R"(},"presents":{)" + stars + R"(},"skipped":[)" + skips + "]";
  // Blanks between JSON tokens carry no meaning, so they bring the text to the limit; 2 bytes
  // remain for the brace and the newline.
  text += std::string(limit - text.size() - 2, ' ');
  return text + "}\n";
}

TEST(Stats, ARecordAtTheSizeLimitNeverStopsTheSaves) {
  struct Case {
    const char* what;
    Bulk bulk;
  };
  const Case cases[] = {
      {"a key this game does not know", Bulk::UnknownKey},
      {"levels this game does not have", Bulk::LevelsThisGameLacks},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Progress progress(levels(5));
    const std::string text = recordAtTheLimit(c.bulk);
    // Guards the builder: a record one byte larger or smaller would not test the limit.
    ASSERT_EQ(text.size(), rt::StorageRecord::kMaxFileBytes);
    progress.writeRecord(text);
    auto stats = progress.open();
    ASSERT_EQ(stats->scoreFor("l1"), 5u) << "the record loads";

    testing::internal::CaptureStderr();
    // Adding the l2 score to a file already at the limit leaves no room, so the save must drop
    // what is not this game's own to go through.
    win(*stats, "l2", 7);
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("dropped"), std::string::npos) << log;
    json saved = progress.flushed();
    EXPECT_EQ(saved["topScores"], json({{"l1", 5}, {"l2", 7}}));
    EXPECT_EQ(saved["gameCoin"], 3);
    EXPECT_FALSE(saved.contains("future"));
    EXPECT_EQ(saved["presents"], json::object());
    EXPECT_EQ(saved["skipped"], json::array());
    // A file this small shows that the bulk is gone from disk, long level names included.
    EXPECT_LT(std::filesystem::file_size(progress.file()), 1000u);

    // Every later save goes through as well.
    stats->saveMusicState(false);
    EXPECT_EQ(progress.flushed()["music"], false);
    auto restarted = progress.open();
    EXPECT_TRUE(restarted->isLevelCompleted("l2"));
    EXPECT_FALSE(restarted->musicSwitch());
  }
}

TEST(Stats, ACorruptRecordStartsFreshAndIsKeptAside) {
  Progress progress(levels(5));
  // The closing brace is absent, so the text does not parse, although the coins and the score
  // could be made out by eye.
  progress.writeRecord(R"({"topScores": {"l1": 10}, "gameCoin": 4)");
  testing::internal::CaptureStderr();
  auto stats = progress.open();
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("unreadable"), std::string::npos) << log;
  EXPECT_EQ(stats->gameCoin, 6u);
  EXPECT_EQ(stats->levelMax(), "l1");
  // Writes a new record over the old name, which must not touch the copy kept aside.
  win(*stats, "l1", 3);

  int kept = 0;
  for (auto& e : std::filesystem::directory_iterator(progress.dir())) {
    // A match at position 0 means the name begins with this prefix; other files in the folder are
    // passed over.
    if (e.path().filename().string().rfind("progress2.broken-", 0) != 0) continue;
    std::ifstream in(e.path());
    std::stringstream text;
    text << in.rdbuf();
    // The copy has to hold the original bytes, not a reformatted version.
    EXPECT_EQ(text.str(), R"({"topScores": {"l1": 10}, "gameCoin": 4)");
    ++kept;
  }
  EXPECT_EQ(kept, 1);
  EXPECT_EQ(progress.flushed()["topScores"]["l1"], 3);
}

TEST(Stats, AFailedFlushKeepsPlayGoingAndTheOldRecord) {
  Progress progress(levels(5));
  bool fail = false;
  rt::StorageFileOps ops = rt::StorageFileOps::system();
  // The original operation is copied before it is replaced; the replacement calls this copy, as
  // calling ops.rename would lead back into itself.
  auto rename = ops.rename;
  // Captures `fail` and `rename` by reference, so both are declared before the Stats that uses
  // them and outlive it.
  ops.rename = [&](const std::filesystem::path& from, const std::filesystem::path& to, std::error_code& ec) {
    if (fail)
      ec = std::make_error_code(std::errc::no_space_on_device);
    else
      rename(from, to, ec);
  };
  auto stats = progress.open(ops);
  win(*stats, "l1", 4);
  fail = true;
  testing::internal::CaptureStderr();
  // The error must not reach the caller: the win counts in memory although its flush fails.
  win(*stats, "l2", 5);
  testing::internal::GetCapturedStderr();
  EXPECT_TRUE(stats->isLevelCompleted("l2"));
  // With the rename refused, the file still holds the record of the last save that worked.
  EXPECT_EQ(progress.flushed()["topScores"], json({{"l1", 4}}));
  fail = false;
  // Saving the coins also carries the l2 score from the failed flush, because the whole record is
  // written.
  stats->saveCoin();
  EXPECT_EQ(progress.flushed()["topScores"], json({{"l1", 4}, {"l2", 5}})) << "the next write tries again";
}

}  // namespace

namespace {

TEST(Stats, MoreSkipsThanAllowedKeepTheirLevelsOpen) {
  // Only a record this game did not write can hold four skipped names; none is lost.
  Progress progress(levels(8));
  progress.writeRecord(
      R"({"topScores": {"l1": 0, "l2": 0, "l3": 0, "l4": 0}, "skipped": ["l1", "l2", "l3", "l4"]})");
  auto stats = progress.open();
  EXPECT_EQ(stats->levelsSkipped().size(), 4u);
  // Three allowed less four used stops at 0; an unsigned count taken below zero would wrap to a
  // huge number of free skips.
  EXPECT_EQ(stats->skipsLeft(), 0u);
  EXPECT_TRUE(stats->isLevelAvailable("l5"));
  stats->levelStart("l5");
  EXPECT_FALSE(stats->canSkipLevel());
  win(*stats, "l2", 3);
  // Freeing l2 leaves three skipped names, which is still the full allowance, so no skip is left.
  // The others keep their order.
  EXPECT_EQ(stats->skipsLeft(), 0u);
  EXPECT_EQ(progress.flushed()["skipped"], json({"l1", "l3", "l4"}));
}

}  // namespace

namespace {

TEST(Stats, WorksWithoutStorageOrLevels) {
  // Neither levels nor storage: starting, ending and saving must all cope with null, and scores
  // live in memory only.
  Stats stats(nullptr, nullptr);
  EXPECT_EQ(stats.totalLevels(), 0u);
  stats.levelStart("l1");
  stats.levelEnd(true, 4);
  stats.saveCoin();
  EXPECT_EQ(stats.scoreFor("l1"), 4u);
  // The furthest level is held to the total, and with 0 levels that gives the name "l0".
  EXPECT_EQ(stats.levelMax(), "l0");
}

}  // namespace
