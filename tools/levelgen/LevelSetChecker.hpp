#pragma once

#include <string>
#include <vector>

#include "Diagnostics.hpp"
#include "LevelSource.hpp"

// Checks the level set as a whole: names, no gap in the numbering, no two levels alike,
// and the levels document agreeing with the sources.
class LevelSetChecker {
 public:
  explicit LevelSetChecker(Diagnostics& diagnostics) : diagnostics_(diagnostics) {}

  void checkSet(const std::vector<LevelSource>& levels);
  // The levels document: one `level` per source with its ball count, seed, match,
  // forecasts and walkthrough time, in the form the game reads.
  void checkDocument(const std::string& path, const std::string& text,
                     const std::vector<LevelSource>& levels);

 private:
  Diagnostics& diagnostics_;
};
