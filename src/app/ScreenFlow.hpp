#pragma once
// Which screen follows which: the game's transition table. Given the kind of the screen that is
// done, its result and the progress, it names the next screen, the level it is built with and
// whether the switch fades through black (only around play).
#include <cstdint>
#include <optional>
#include <string>

#include "core/StateResult.hpp"

enum class ScreenKind { None, Menu, Map, Loading, Game, End, Intro };

// What the table reads of the progress.
struct FlowFacts {
  std::optional<std::string> levelCurrent;
  std::string levelNext;
  uint32_t totalLevels = 0;
  bool wonLevel = false;
};

struct FlowStep {
  ScreenKind next = ScreenKind::Menu;
  std::string level;  // for the pre-level screen and play
  bool fade = false;
};

class ScreenFlow {
 public:
  ScreenFlow() = delete;
  static FlowStep next(ScreenKind old, const StateResult& result, const FlowFacts& facts);
  // A faded switch: there is a current screen, the next is of another kind, and one of them is play.
  static bool fades(ScreenKind old, ScreenKind next);
  static const char* name(ScreenKind kind);
};
