/*
 * Draws whole random numbers from doubles and holds small helpers for distance and conversion to
 * unsigned; it keeps no state of its own.
 */
#include "core/MathUtil.hpp"

#include <cmath>

#include "platform/anim/Anim.hpp"

double MathUtil::distance(double x1, double y1, double x2, double y2) {
  double dx = x1 - x2;
  double dy = y1 - y2;
  return std::sqrt(dx * dx + dy * dy);
}

uint32_t MathUtil::randomInt(double min, double max) { return randomInt(min, max, rt::Anim::random()); }

uint32_t MathUtil::randomInt(double min, double max, rt::Random& random) {
  return randomIntFor(min, max, random.nextDouble());
}

uint32_t MathUtil::randomIntFor(double min, double max, double r) {
  // A source that misbehaves must not push the result out of [min, max].
  if (!(r >= 0.0)) r = 0.0;
  if (r >= 1.0) r = std::nextafter(1.0, 0.0);
  // For 1 to 3 the floor below gets 1.0001 + 2.9998 * r: r = 0 gives 1, r = 0.5 gives 2 (from
  // 2.5), r near 1 gives 3 (from just under 3.9999).
  double v = min - 0.4999 + (max - min + 0.9998) * r;
  return toUnsigned(std::floor(v + 0.5));
}

uint32_t MathUtil::toUnsigned(double v) {
  if (!(v > 0)) return 0;
  if (v >= 4294967295.0) return 4294967295u;
  return static_cast<uint32_t>(v);
}
