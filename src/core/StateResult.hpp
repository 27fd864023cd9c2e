#pragma once

#include <optional>
#include <string>

// What a screen hands back when it is done; an absent flag is false, an absent level none.
// A record with nothing set is still a request to leave the screen.
struct StateResult {
  std::optional<std::string> level;
  bool back = false;
  bool restart = false;
  bool next = false;
  bool victory = false;
};
