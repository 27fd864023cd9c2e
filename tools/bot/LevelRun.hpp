#pragma once
// One run of the bot on one level, from nothing: a fresh headless host seeded with the run's
// seed, the game's art with its code classes, the levels document (with the colour seed
// replaced when asked), fresh progress in a scratch folder, the play screen on the stage and the
// bot at the launcher; everything is taken down again with the run.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "PlayBot.hpp"

class GameState;
class Stats;
namespace rt {
class HeadlessHost;
}

class LevelRun {
 public:
  explicit LevelRun(const BotOptions& options, const std::filesystem::path& levelsDoc = defaultLevelsDoc());
  ~LevelRun();
  LevelRun(const LevelRun&) = delete;
  LevelRun& operator=(const LevelRun&) = delete;

  // False (with a log line) when the level could not be set up; `failure` says why.
  bool ready() const { return _bot != nullptr; }
  const std::string& failure() const { return _failure; }
  GameState& game() const { return *_game; }
  PlayBot& bot() const { return *_bot; }
  rt::HeadlessHost& host() const { return *_host; }

  // The bot plays the level to its end.
  BotReport play();

  // The levels document the game ships (found like every asset).
  static std::filesystem::path defaultLevelsDoc();
  // The names of the normal levels of a document, l1 first; empty when it cannot be read.
  static std::vector<std::string> levelNames(const std::filesystem::path& levelsDoc);
  // A whole run in one call.
  static BotReport play(const BotOptions& options,
                        const std::filesystem::path& levelsDoc = defaultLevelsDoc());

 private:
  class Scratch;
  BotOptions options;
  std::string _failure;
  std::unique_ptr<rt::HeadlessHost> _host;
  std::unique_ptr<Scratch> scratch;
  std::shared_ptr<Stats> stats;
  std::shared_ptr<GameState> _game;
  std::unique_ptr<PlayBot> _bot;
};
