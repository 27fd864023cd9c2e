#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "core/Levels.hpp"
#include "platform/display/Event.hpp"
#include "platform/storage/Storage.hpp"

// The player's progress and the rules over it: best scores, stars picked, skipped levels, coins
// and boosters, and the level being played. Kept in the storage record "progress2".
class Stats {
 public:
  static constexpr uint32_t MAX_SKIPS = 3;
  static constexpr double GOLDSTAR_PERCENT = 0.25;
  static constexpr const char* RECORD_NAME = "progress2";
  // The most a count holds (coins, boosters, scores); a larger saved number reads as this, and
  // a booster count there takes no more.
  static constexpr uint32_t MAX_COUNT = 4294967295u;

  // Loads the saved progress from `storage`, then saves the counts on every "flush_tips_num" game
  // event for as long as it lives (it is the first listener, so the counts are saved before any
  // screen refreshes its counters).
  Stats(std::shared_ptr<const Levels> levels, std::shared_ptr<rt::Storage> storage);
  ~Stats();
  Stats(const Stats&) = delete;
  Stats& operator=(const Stats&) = delete;

  void levelStart(const std::string& name);
  // The level elements of that name, or of the current level when the name is empty.
  std::vector<pugi::xml_node> levelConfig(const std::string& name = "") const;
  bool isPlaying() const { return playing_; }
  // The fourth count is accepted and ignored, as the play screen passes one.
  void levelEnd(bool won, uint32_t score = 0, uint32_t presents = 0, uint32_t ignored = 0);

  // The level last started; unset after every start of the application until a level starts.
  const std::optional<std::string>& levelCurrent() const { return levelCurrent_; }
  uint32_t totalLevels() const { return levels_->totalLevels(); }

  bool isLevelCompleted(const std::string& name) const { return topScores_.count(name) > 0; }
  bool isLevelAvailable(const std::string& name) const;
  bool isLevelSkipped(const std::string& name) const;
  uint32_t levelGoldScore(const std::string& name = "") const;
  uint32_t scoreFor(const std::string& name) const;
  bool isLevelGold(const std::string& name = "") const;

  bool canSkipLevel() const;
  void skipLevel();
  uint32_t skipsLeft() const;

  std::string levelNext() const;
  std::string levelMax() const;

  // Writes the coin and booster counts and flushes the record.
  void saveCoin();
  void saveCoin(rt::Event& event);
  void saveSoundsState(bool on);
  void saveMusicState(bool on);

  // The effects and music switches as the saved progress gave them (both on without a record).
  bool soundSwitch() const { return soundSwitch_; }
  bool musicSwitch() const { return musicSwitch_; }

  const std::map<std::string, uint32_t>& topScores() const { return topScores_; }
  const std::map<std::string, bool>& presents() const { return presents_; }
  const std::vector<std::string>& levelsSkipped() const { return levelsSkipped_; }

  // Outcome of the last levelEnd (true after a skip); false again at levelStart.
  bool wonLevel = false;
  uint32_t removecolorBonusNum = 0;
  uint32_t anyballBonusNum = 0;
  uint32_t gameCoin = 6;

 private:
  void load();
  // After the load the known keys hold what was taken from them; see load().
  void tidyRecord();
  // Makes room for the next flush when the record would be larger than a record may be.
  void fitRecord();
  void save();
  bool openRecord();
  // Once loaded from or saved to the record, the maps and the list belong to it: every flush
  // writes their current contents.
  void flushRecord();
  void writeCounts();
  std::string current(const std::string& name) const;
  uint32_t firstIncomplete() const;

  std::shared_ptr<const Levels> levels_;
  std::shared_ptr<rt::Storage> storage_;
  std::shared_ptr<rt::StorageRecord> shared_;
  std::optional<std::string> levelCurrent_;
  std::map<std::string, uint32_t> topScores_;
  std::map<std::string, bool> presents_;
  std::vector<std::string> levelsSkipped_;
  bool playing_ = false;
  bool soundSwitch_ = true;
  bool musicSwitch_ = true;
  bool scoresShared_ = false;
  bool presentsShared_ = false;
  bool skippedShared_ = false;
};
