/*
 * Draws uniform numbers from one 64-bit Mersenne Twister, so each draw advances the sequence that
 * later draws see.
 */
#include "platform/anim/Random.hpp"

namespace rt {

Random::Random() {
  std::random_device device;
  engine_.seed((static_cast<std::uint64_t>(device()) << 32) ^ device());
}

double Random::nextDouble() {
  // 53 random bits, so the result is never 1.
  return static_cast<double>(engine_() >> 11) * 0x1.0p-53;
}

std::int64_t Random::nextInt(std::int64_t lo, std::int64_t hi) {
  // The distribution requires lo <= hi; this return also leaves the engine unadvanced.
  if (hi <= lo) return lo;
  std::uniform_int_distribution<std::int64_t> dist(lo, hi);
  return dist(engine_);
}

}  // namespace rt
