#include "board/BallsColors.hpp"

#include <iterator>

BallsColors::BallsColors(std::uint32_t seed) : rand() { rand.seed = seed; }

void BallsColors::addColorInstance(std::uint32_t color) { ++dictionary[color]; }

void BallsColors::removeColorInstance(std::uint32_t color) {
  auto it = dictionary.find(color);
  if (it == dictionary.end()) return;
  if (--it->second > 0) return;
  dictionary.erase(it);
  // The entry is gone before anyone hears of it, so a draw made by a listener cannot give it.
  if (dictionary.empty())
    allColorsRemoved.dispatch();
  else
    colorRemoved.dispatch(color);
}

std::uint32_t BallsColors::getRandomColor() {
  const std::size_t k = dictionary.size();
  const auto i = static_cast<std::size_t>(rand.nextDouble() * static_cast<double>(k));
  if (i >= k) return 0;
  return std::next(dictionary.begin(), static_cast<std::ptrdiff_t>(i))->first;
}

void BallsColors::destroy() {
  colorRemoved.removeAll();
  allColorsRemoved.removeAll();
}
