#pragma once
// The codes a ball's colour can hold instead of a real 24-bit RGB colour.
#include <cstdint>

class BallType {
 public:
  static constexpr std::uint32_t REMOVECOLOR = 0;  // removes every ball of the colour it hits
  static constexpr std::uint32_t ANYBALL = 1;      // counts as the same colour as every ball
  static constexpr std::uint32_t STAR = 2;         // a pickup that hangs in the cluster

  static constexpr bool isSpecial(std::uint32_t color) { return color <= STAR; }
};
