#pragma once

#include <cstdint>

// A width and a height in whole pixels; a real given for either loses its fraction.
struct Size {
  constexpr Size(double w, double h) : width(cut(w)), height(cut(h)) {}

  uint32_t width;
  uint32_t height;

 private:
  // Negative and NaN sizes make no sense on screen and become 0; huge ones stop at the top of the range.
  static constexpr uint32_t cut(double v) {
    if (!(v > 0)) return 0;
    if (v >= 4294967295.0) return 4294967295u;
    return static_cast<uint32_t>(v);
  }
};
