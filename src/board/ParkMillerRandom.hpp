#pragma once
// The minimal standard Lehmer generator: the same seed gives the same sequence on every machine.
#include <cstdint>

class ParkMillerRandom {
 public:
  static constexpr std::uint64_t MULTIPLIER = 16807;
  static constexpr std::uint64_t MODULUS = 2147483647;

  explicit ParkMillerRandom(std::uint32_t seed = 1) : seed(seed) {}

  // The next value of the sequence, strictly between 0 and 1 for a working seed (0 for seed 0).
  double nextDouble() { return static_cast<double>(gen()) / static_cast<double>(MODULUS); }

  std::uint32_t seed;

 private:
  std::uint32_t gen() {
    seed = static_cast<std::uint32_t>((static_cast<std::uint64_t>(seed) * MULTIPLIER) % MODULUS);
    return seed;
  }
};
