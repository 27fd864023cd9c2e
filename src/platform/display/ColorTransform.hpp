#pragma once
// Colour adjustment of a display object: each channel is channel * multiplier + offset
// (offsets in 0..255 units). A full tint has multipliers 0 and the tint colour in the offsets.
#include <cstdint>

namespace rt {

struct ColorTransform {
  double redMultiplier = 1, greenMultiplier = 1, blueMultiplier = 1, alphaMultiplier = 1;
  double redOffset = 0, greenOffset = 0, blueOffset = 0, alphaOffset = 0;

  bool operator==(const ColorTransform&) const = default;

  // A tint towards `rgb` by `amount` (1 = full tint: multipliers 0, offsets the colour).
  static ColorTransform tint(std::uint32_t rgb, double amount = 1.0) {
    ColorTransform ct;
    double keep = 1.0 - amount;
    ct.redMultiplier = ct.greenMultiplier = ct.blueMultiplier = keep;
    ct.redOffset = ((rgb >> 16) & 0xff) * amount;
    ct.greenOffset = ((rgb >> 8) & 0xff) * amount;
    ct.blueOffset = (rgb & 0xff) * amount;
    return ct;
  }

  // The colour held in the offsets, as 0xRRGGBB (each offset clamped to 0..255 and cut).
  std::uint32_t color() const {
    auto ch = [](double v) -> std::uint32_t {
      return v <= 0 ? 0 : v >= 255 ? 255 : static_cast<std::uint32_t>(v);
    };
    return (ch(redOffset) << 16) | (ch(greenOffset) << 8) | ch(blueOffset);
  }
  // Sets a full tint of `rgb`: offsets the colour, colour multipliers 0.
  void setColor(std::uint32_t rgb) {
    double am = alphaMultiplier, ao = alphaOffset;
    *this = tint(rgb, 1.0);
    alphaMultiplier = am;
    alphaOffset = ao;
  }

  // The transform that applies `inner` first, then this one (a parent's transform over a child's).
  ColorTransform concat(const ColorTransform& inner) const {
    ColorTransform r;
    r.redMultiplier = redMultiplier * inner.redMultiplier;
    r.greenMultiplier = greenMultiplier * inner.greenMultiplier;
    r.blueMultiplier = blueMultiplier * inner.blueMultiplier;
    r.alphaMultiplier = alphaMultiplier * inner.alphaMultiplier;
    r.redOffset = redMultiplier * inner.redOffset + redOffset;
    r.greenOffset = greenMultiplier * inner.greenOffset + greenOffset;
    r.blueOffset = blueMultiplier * inner.blueOffset + blueOffset;
    r.alphaOffset = alphaMultiplier * inner.alphaOffset + alphaOffset;
    return r;
  }
  bool isIdentity() const { return *this == ColorTransform(); }
};

}  // namespace rt
