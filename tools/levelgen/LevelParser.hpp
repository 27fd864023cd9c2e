#pragma once

#include <string>

#include "Diagnostics.hpp"
#include "LevelSource.hpp"

// Reads the text of one level source (docs/level-sources.md) into a LevelSource.
// Syntax errors go to the diagnostics with the file and line; the result then holds what
// could be read.
class LevelParser {
 public:
  explicit LevelParser(Diagnostics& diagnostics) : diagnostics_(diagnostics) {}

  LevelSource parse(const std::string& name, const std::string& file, const std::string& text);

  // The colour of a ball letter (either case), 0 for a letter that is no colour.
  static uint32_t colorOf(char letter);

 private:
  Diagnostics& diagnostics_;
};
