#pragma once
// Where the board's sounds go. The play screen points it at the game's sound switchboard; until
// then (and in tests that do not listen) sounds go nowhere.
#include <functional>
#include <string_view>

class BoardSound {
 public:
  using Player = std::function<void(std::string_view key, double volume)>;

  static void setPlayer(Player player) { slot() = std::move(player); }
  static void play(std::string_view key, double volume = 1.0) {
    if (auto& p = slot()) p(key, volume);
  }

 private:
  static Player& slot() {
    static Player player;
    return player;
  }
};
