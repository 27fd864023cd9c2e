#pragma once
// Where the board's sounds go: the game's sound switchboard (`Sounds`), unless a test or a tool
// hands in a player of its own.
#include <functional>
#include <string_view>

class BoardSound {
 public:
  using Player = std::function<void(std::string_view key, double volume)>;

  // Replaces where sounds go; an empty player puts the switchboard back.
  static void setPlayer(Player player);
  static void play(std::string_view key, double volume = 1.0);
};
