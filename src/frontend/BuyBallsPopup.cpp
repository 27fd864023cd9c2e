/*
 * Builds the popup from the library's timeline and takes its price from the coins.
 */
#include "frontend/BuyBallsPopup.hpp"

#include "core/Stats.hpp"
#include "platform/library/ClipLibrary.hpp"

std::shared_ptr<BuyBallsPopup> BuyBallsPopup::create(const rt::ClipLibrary& library) {
  auto timeline = library.timeline("BuyBallsPopup");
  if (!timeline) return nullptr;
  return std::make_shared<BuyBallsPopup>(std::move(timeline));
}

bool BuyBallsPopup::pay(Stats& stats) {
  // Keeps the unsigned subtraction from wrapping; exactly 5 coins pay and leave 0.
  if (stats.gameCoin < PRICE) return false;
  stats.gameCoin -= PRICE;
  return true;
}
