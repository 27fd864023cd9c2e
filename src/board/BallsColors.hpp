#pragma once
// The colour pool of one level: counts the attached balls of every real colour, tells when a
// colour (or the last of all) is gone, and draws the colour of the next ball to load.
#include <cstdint>
#include <map>

#include "board/IDestroyable.hpp"
#include "board/ParkMillerRandom.hpp"
#include "platform/signal/Signal.hpp"

class BallsColors : public IDestroyable {
 public:
  explicit BallsColors(std::uint32_t seed);

  void addColorInstance(std::uint32_t color);
  void removeColorInstance(std::uint32_t color);
  bool isEmpty() const { return dictionary.empty(); }
  // One of the colours present, each with the same chance; 0 when none is. Always advances the
  // generator by one step.
  std::uint32_t getRandomColor();
  void destroy() override;

  std::size_t countOf(std::uint32_t color) const {
    auto it = dictionary.find(color);
    return it == dictionary.end() ? 0 : it->second;
  }

  rt::Signal<std::uint32_t> colorRemoved;
  rt::Signal<> allColorsRemoved;

 private:
  ParkMillerRandom rand;
  std::map<std::uint32_t, std::uint32_t> dictionary;
};
