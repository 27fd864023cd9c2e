#pragma once
// The game's one random source for every draw that the game does not seed itself (a ball's kick,
// the freeze sound, particles, randomInt). Unseeded it starts from the system's entropy; the
// harness and tests seed it to make a run repeatable.
#include <cstdint>
#include <random>

namespace rt {

class Random {
 public:
  Random();  // seeded from std::random_device
  explicit Random(std::uint64_t seed) { this->seed(seed); }

  void seed(std::uint64_t seed) { engine_.seed(seed); }

  // Uniform in [0, 1).
  double nextDouble();
  // Uniform whole number from lo to hi, both included; lo when hi < lo.
  std::int64_t nextInt(std::int64_t lo, std::int64_t hi);
  // True with probability p.
  bool chance(double p) { return nextDouble() < p; }

 private:
  std::mt19937_64 engine_;
};

}  // namespace rt
