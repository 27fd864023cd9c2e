#pragma once
// One run of the bot on one level, from nothing: a fresh headless host seeded with the run's
// seed, the game's art with its code classes, the levels document (with the colour seed
// replaced when asked), fresh progress in a scratch folder, the play screen on the stage, the
// bot's game, and everything taken down again.
#include <filesystem>
#include <string>
#include <vector>

#include "PlayBot.hpp"

class LevelRun {
 public:
  LevelRun() = delete;

  // The levels document the game ships (found like every asset).
  static std::filesystem::path defaultLevelsDoc();
  // The names of the normal levels of a document, l1 first; empty when it cannot be read.
  static std::vector<std::string> levelNames(const std::filesystem::path& levelsDoc);

  static BotReport play(const BotOptions& options,
                        const std::filesystem::path& levelsDoc = defaultLevelsDoc());
};
