#pragma once

#include <cstdint>
#include <functional>

// Small arithmetic shared by the balls and the promotion picture.
class MathUtil {
 public:
  // A source of reals uniform in [0, 1).
  using UnitRandom = std::function<double()>;

  MathUtil() = delete;

  // Euclidean distance between (x1, y1) and (x2, y2), in their unit.
  static double distance(double x1, double y1, double x2, double y2);

  // A whole number from min to max, both included, drawn from the game's random source.
  static uint32_t randomInt(double min, double max);
  // The same draw for a given r in [0, 1): each end number has a slightly smaller share than the inner ones.
  static uint32_t randomIntFor(double min, double max, double r);

  // The game's one random source is installed here at start-up (and by tests, seeded);
  // until then a privately seeded generator serves. An empty function restores that one.
  static void setRandom(UnitRandom source);

  // A real as an unsigned 32-bit count: the fraction is cut, negatives and NaN give 0,
  // values above the range give its top.
  static uint32_t toUnsigned(double v);
};
