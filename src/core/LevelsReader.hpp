#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "core/Levels.hpp"

// Reads the levels document at start-up: parses the UTF-8 text, checks its form and builds the
// `Levels`. A broken document throws LevelsError, so the game never starts with a broken level set.
class LevelsReader {
 public:
  LevelsReader() = delete;

  // `file` names the document in messages.
  static std::shared_ptr<Levels> read(std::string_view text, const std::string& file);
  static std::shared_ptr<Levels> readFile(const std::filesystem::path& path);
};
