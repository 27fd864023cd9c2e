/*
 * Keeps one shared player and tests it on every play, so a replacement takes effect from the next
 * sound.
 */
#include "board/BoardSound.hpp"

#include <string>

#include "core/Sounds.hpp"

namespace {
BoardSound::Player& slot() {
  static BoardSound::Player player;
  return player;
}
}  // namespace

void BoardSound::setPlayer(Player player) { slot() = std::move(player); }

void BoardSound::play(std::string_view key, double volume) {
  if (const Player& p = slot())
    p(key, volume);
  else
    Sounds::playSound(std::string(key), volume);
}
