/*
 * Keeps the player's progress in memory and mirrors it to a storage record. The constructor loads
 * the record and tidies it; the save methods later set their keys and end in flushRecord, which
 * writes the maps, makes the record fit and flushes it. Flags ending in Shared_ tell whether a map
 * or list belongs in the record yet. A level runs from levelStart to levelEnd, and questions about
 * availability, gold and skips are answered from the same collections and the level configuration.
 */
#include "core/Stats.hpp"

#include <algorithm>
#include <iostream>
#include <set>

#include "core/GameEvent.hpp"
#include "core/GlobalDispatcher.hpp"
#include "core/LevelText.hpp"
#include "core/MathUtil.hpp"

namespace {

using nlohmann::json;

void logLine(const std::string& text) { std::cerr << "frostpop: progress: " << text << '\n'; }

// A saved count: numbers lose their fraction, and decimal text is read as its number.
std::optional<uint32_t> countOf(const json& v) {
  // The cap comes before the cast, because a larger 64-bit value would wrap around. Other numbers
  // go through double: -5 becomes 0 and 3.7 becomes 3.
  if (v.is_number_unsigned())
    return static_cast<uint32_t>(std::min<uint64_t>(v.get<uint64_t>(), Stats::MAX_COUNT));
  if (v.is_number()) return MathUtil::toUnsigned(v.get<double>());
  if (v.is_string()) {
    const std::string& s = v.get_ref<const std::string&>();
    // Empty text passes isReal, so it is turned away here; otherwise it would be taken for a
    // number.
    if (!s.empty() && LevelText::isReal(s)) return LevelText::toUnsigned(s);
  }
  return std::nullopt;
}

// The truth of a saved switch value: false, 0 and empty text are off; any other value is on.
bool truthOf(const json& v) {
  if (v.is_boolean()) return v.get<bool>();
  if (v.is_number()) return v.get<double>() != 0;
  // The text is not interpreted: "0" and "false" are on as well.
  if (v.is_string()) return !v.get_ref<const std::string&>().empty();
  return !v.is_null();
}

bool absentOrNull(const json* v) { return v == nullptr || v->is_null(); }

// The keys of the saved progress; a record may hold others, from another version of the game.
const char* const kKnownKeys[] = {"topScores",           "presents",        "skipped", "gameCoin",
                                  "removecolorBonusNum", "anyballBonusNum", "sound",   "music"};

bool isKnownKey(const std::string& key) {
  return std::find_if(std::begin(kKnownKeys), std::end(kKnownKeys),
                      [&](const char* known) { return key == known; }) != std::end(kKnownKeys);
}

// A few of the names, for a log line.
template <typename Names>
std::string someNames(const Names& names) {
  std::string text;
  std::size_t i = 0;
  for (auto it = names.begin(); it != names.end() && i < 3; ++it, ++i)
    text += (i ? ", \"" : "\"") + *it + "\"";
  if (names.size() > 3) text += " and " + std::to_string(names.size() - 3) + " more";
  return text;
}

}  // namespace

Stats::Stats(std::shared_ptr<const Levels> levels, std::shared_ptr<rt::Storage> storage)
    : levels_(std::move(levels)), storage_(std::move(storage)) {
  // Levels accepts null and then holds an empty document, so the other methods need no check.
  if (!levels_) levels_ = std::make_shared<Levels>(nullptr);
  load();
  GlobalDispatcher::dispatcher().addEventListener(GameEvent::FLUSH_TIPS_NUM, this, &Stats::saveCoin);
}

Stats::~Stats() {
  // Without this the dispatcher could call an object that is gone.
  GlobalDispatcher::dispatcher().removeEventListener(GameEvent::FLUSH_TIPS_NUM, this, &Stats::saveCoin);
}

bool Stats::openRecord() {
  if (!shared_ && storage_) shared_ = storage_->open(RECORD_NAME);
  return shared_ != nullptr;
}

void Stats::load() {
  if (!openRecord() || shared_->size() == 0) return;
  const rt::StorageRecord& record = *shared_;

  // Each key is taken on its own: a value of the wrong kind under one key costs nothing under the others.
  if (const json* scores = record.get("topScores")) {
    // Set even when the value is not a map: the next flush then replaces that value with what is
    // in memory.
    scoresShared_ = true;
    if (scores->is_object()) {
      for (auto& [name, value] : scores->items()) {
        if (auto n = countOf(value))
          topScores_[name] = *n;
        else
          logLine("ignored the best score of \"" + name + "\": " + value.dump());
      }
    } else {
      logLine("ignored \"topScores\", which is not a map: " + scores->dump());
    }
  }
  if (const json* stars = record.get("presents")) {
    presentsShared_ = true;
    if (stars->is_object()) {
      for (auto& [name, value] : stars->items())
        if (truthOf(value)) presents_[name] = true;
    } else {
      logLine("ignored \"presents\", which is not a map: " + stars->dump());
    }
  }
  if (const json* skipped = record.get("skipped")) {
    if (skipped->is_array()) {
      // Unlike with the maps, a value of the wrong kind leaves the flag unset, and tidyRecord
      // removes the key.
      skippedShared_ = true;
      for (const json& name : *skipped) {
        if (!name.is_string()) {
          logLine("ignored a skipped level that is not a name: " + name.dump());
          continue;
        }
        const std::string& s = name.get_ref<const std::string&>();
        // A name saved twice would use up two skips, since the length of the list is what counts.
        if (std::find(levelsSkipped_.begin(), levelsSkipped_.end(), s) == levelsSkipped_.end())
          levelsSkipped_.push_back(s);
      }
    } else {
      logLine("ignored \"skipped\", which is not a list: " + skipped->dump());
    }
  }
  if (const json* coins = record.get("gameCoin"); !absentOrNull(coins)) {
    if (auto n = countOf(*coins))
      gameCoin = *n;
    else
      logLine("ignored \"gameCoin\", which is not a count: " + coins->dump());
  }
  if (const json* removecolor = record.get("removecolorBonusNum"); !absentOrNull(removecolor)) {
    if (auto n = countOf(*removecolor))
      removecolorBonusNum = *n;
    else
      logLine("ignored \"removecolorBonusNum\", which is not a count: " + removecolor->dump());
    // The two bonus counts go together: once the first is present, the second falls to 0 unless it
    // has a usable value of its own.
    anyballBonusNum = 0;
    if (const json* anyball = record.get("anyballBonusNum"); !absentOrNull(anyball)) {
      if (auto n = countOf(*anyball))
        anyballBonusNum = *n;
      else
        logLine("ignored \"anyballBonusNum\", which is not a count: " + anyball->dump());
    }
  }
  const json* sound = record.get("sound");
  soundSwitch_ = absentOrNull(sound) || truthOf(*sound);
  const json* music = record.get("music");
  musicSwitch_ = absentOrNull(music) || truthOf(*music);
  tidyRecord();
}

void Stats::tidyRecord() {
  // The next flush writes what was read and understood, whichever operation causes it: a known key
  // holds the value taken from it, and one whose value was not taken (null, or "anyballBonusNum"
  // without "removecolorBonusNum", or a "skipped" that is not a list) is dropped. The maps and the
  // list that were taken are written from the progress at every flush (flushRecord).
  rt::StorageRecord& record = *shared_;
  // Leaves absent keys absent, so loading does not add coins or switches that were never saved.
  auto rewrite = [&](const char* key, json value) {
    const json* found = record.get(key);
    if (!found) return;
    if (found->is_null())
      record.remove(key);
    else
      record.set(key, std::move(value));
  };
  if (absentOrNull(record.get("removecolorBonusNum"))) {
    record.remove("removecolorBonusNum");
    record.remove("anyballBonusNum");
  } else {
    record.set("removecolorBonusNum", removecolorBonusNum);
    rewrite("anyballBonusNum", anyballBonusNum);
  }
  rewrite("gameCoin", gameCoin);
  rewrite("sound", soundSwitch_);
  rewrite("music", musicSwitch_);
  if (!skippedShared_) record.remove("skipped");
}

void Stats::fitRecord() {
  if (shared_->fits()) return;
  // Keys of another version are kept only while there is room for them.
  std::vector<std::string> foreign;
  // The keys are gathered first, because removing one while going through the same object would
  // upset the loop.
  for (auto& [key, value] : shared_->data().items())
    if (!isKnownKey(key)) foreign.push_back(key);
  for (const std::string& key : foreign) shared_->remove(key);
  if (!foreign.empty())
    logLine("dropped the keys " + someNames(foreign) +
            ", which this game does not use, so that the progress fits in its record");
  if (shared_->fits()) return;
  // Then what was kept of levels this game does not have: its own levels always fit.
  std::set<std::string> strangers;
  // Answers for erase_if and notes the name on the way; the set counts a level once even if it
  // stands in all three collections.
  auto unknown = [&](const std::string& name) {
    if (levels_->has(name)) return false;
    strangers.insert(name);
    return true;
  };
  std::erase_if(topScores_, [&](const auto& entry) { return unknown(entry.first); });
  std::erase_if(presents_, [&](const auto& entry) { return unknown(entry.first); });
  std::erase_if(levelsSkipped_, unknown);
  // The record still holds the collections as flushRecord set them, so the shortened ones have to
  // be set again.
  if (scoresShared_) shared_->set("topScores", json(topScores_));
  if (presentsShared_) shared_->set("presents", json(presents_));
  if (skippedShared_) shared_->set("skipped", json(levelsSkipped_));
  if (!strangers.empty())
    logLine("dropped what was saved of " + std::to_string(strangers.size()) +
            " levels this game does not have (" + someNames(strangers) +
            ") so that the progress fits in its record");
}

void Stats::writeCounts() {
  shared_->set("removecolorBonusNum", removecolorBonusNum);
  shared_->set("anyballBonusNum", anyballBonusNum);
  shared_->set("gameCoin", gameCoin);
}

void Stats::flushRecord() {
  if (scoresShared_) shared_->set("topScores", json(topScores_));
  if (presentsShared_) shared_->set("presents", json(presents_));
  if (skippedShared_) shared_->set("skipped", json(levelsSkipped_));
  // Has to follow the maps, which add to the size it tests, and come before the flush.
  fitRecord();
  shared_->flush();
}

void Stats::save() {
  if (!openRecord()) return;
  // From here on the three keys are written even when empty; a coin or switch save alone does not
  // bring them into the record.
  scoresShared_ = presentsShared_ = skippedShared_ = true;
  writeCounts();
  flushRecord();
}

void Stats::saveCoin(rt::Event&) { saveCoin(); }

void Stats::saveCoin() {
  if (!openRecord()) return;
  writeCounts();
  flushRecord();
}

void Stats::saveSoundsState(bool on) {
  if (!openRecord()) return;
  shared_->set("sound", on);
  flushRecord();
}

void Stats::saveMusicState(bool on) {
  if (!openRecord()) return;
  shared_->set("music", on);
  flushRecord();
}

void Stats::levelStart(const std::string& name) {
  levelCurrent_ = name;
  playing_ = true;
  wonLevel = false;
}

std::string Stats::current(const std::string& name) const {
  // An empty name stands for the level last started, even after it has ended; the result is empty
  // if none was.
  if (!name.empty()) return name;
  return levelCurrent_.value_or("");
}

std::vector<pugi::xml_node> Stats::levelConfig(const std::string& name) const {
  return levels_->config(current(name));
}

void Stats::levelEnd(bool won, uint32_t score, uint32_t presents, uint32_t /*ignored*/) {
  playing_ = false;
  // A loss leaves scores, presents and skips as they were, but the save below still writes the
  // coins and bonus counts.
  if (won && levelCurrent_) {
    const std::string& name = *levelCurrent_;
    auto best = topScores_.find(name);
    // A first win is stored even with score 0; after that the higher score stays, so 90 does not
    // replace 120.
    if (best == topScores_.end() || score > best->second) topScores_[name] = score;
    if (presents > 0) presents_[name] = true;
    levelsSkipped_.erase(std::remove(levelsSkipped_.begin(), levelsSkipped_.end(), name),
                         levelsSkipped_.end());
  }
  wonLevel = won;
  save();
}

bool Stats::isLevelAvailable(const std::string& name) const {
  if (isLevelCompleted(name) || name == "l1" || isLevelSkipped(name)) return true;
  uint32_t n = Levels::getNumber(name);
  // l5 opens when l4 is completed. The first letter is not looked at, so b5 depends on l4 too; n >
  // 1 keeps out names without a number.
  return n > 1 && isLevelCompleted("l" + std::to_string(n - 1));
}

bool Stats::isLevelSkipped(const std::string& name) const {
  return std::find(levelsSkipped_.begin(), levelsSkipped_.end(), name) != levelsSkipped_.end();
}

uint32_t Stats::levelGoldScore(const std::string& name) const {
  // The product is cut to a whole number, and a level without a ball count needs 0.
  return MathUtil::toUnsigned(levels_->balls(current(name)) * GOLDSTAR_PERCENT);
}

uint32_t Stats::scoreFor(const std::string& name) const {
  auto it = topScores_.find(name);
  return it == topScores_.end() ? 0 : it->second;
}

bool Stats::isLevelGold(const std::string& name) const {
  std::string level = current(name);
  // Completion is asked as well, since an unplayed level with a gold score of 0 would otherwise
  // pass with its score of 0.
  return isLevelCompleted(level) && scoreFor(level) >= levelGoldScore(level);
}

bool Stats::canSkipLevel() const {
  if (levelsSkipped_.size() >= MAX_SKIPS || !levelCurrent_) return false;
  const std::string& name = *levelCurrent_;
  return Levels::isNormal(name) && !isLevelCompleted(name) && Levels::getNumber(name) != totalLevels();
}

void Stats::skipLevel() {
  if (!canSkipLevel()) return;
  std::string name = *levelCurrent_;
  levelEnd(true, 0, 0);
  // After the win, which takes a level out of the list; it reaches storage with the next flush.
  levelsSkipped_.push_back(name);
}

uint32_t Stats::skipsLeft() const {
  // Loading does not limit the list, so it can be longer than MAX_SKIPS; the test keeps the
  // unsigned subtraction from wrapping.
  return levelsSkipped_.size() >= MAX_SKIPS ? 0 : MAX_SKIPS - static_cast<uint32_t>(levelsSkipped_.size());
}

uint32_t Stats::firstIncomplete() const {
  uint32_t total = totalLevels();
  for (uint32_t n = 1; n <= total; ++n)
    if (!isLevelCompleted("l" + std::to_string(n))) return n;
  // With 20 levels all completed this is 21, which levelNext and levelMax cut back to 20.
  return total + 1;
}

std::string Stats::levelNext() const {
  uint32_t n = 0;
  if (levelCurrent_) {
    // After l5 comes l6 if it is available, otherwise the first incomplete level. After a
    // completed l20 of 20, l21 counts as available through l20, and the min below brings it back
    // to l20.
    uint32_t above = Levels::getNumber(*levelCurrent_) + 1;
    if (isLevelAvailable("l" + std::to_string(above))) n = above;
  }
  if (n == 0) n = firstIncomplete();
  return "l" + std::to_string(std::min(totalLevels(), n));
}

std::string Stats::levelMax() const {
  return "l" + std::to_string(std::min(totalLevels(), firstIncomplete()));
}
