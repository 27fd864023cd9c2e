#pragma once

#include <cstdint>

namespace rt {
class Random;
}

// Small arithmetic shared by the balls and the promotion picture.
class MathUtil {
 public:
  MathUtil() = delete;

  // Euclidean distance between (x1, y1) and (x2, y2), in their unit.
  static double distance(double x1, double y1, double x2, double y2);

  // A whole number from min to max, both included, drawn from the game's one random source
  // (rt::Anim::random(), which the harness and tests seed) or from the source given.
  static uint32_t randomInt(double min, double max);
  static uint32_t randomInt(double min, double max, rt::Random& random);
  // The same draw for a given r in [0, 1): each end number has a slightly smaller share than the inner ones.
  static uint32_t randomIntFor(double min, double max, double r);

  // A real as an unsigned 32-bit count: the fraction is cut, negatives and NaN give 0,
  // values above the range give its top.
  static uint32_t toUnsigned(double v);
};
