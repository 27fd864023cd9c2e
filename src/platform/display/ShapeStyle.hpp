#pragma once
// How a path is painted: the paint (a solid colour or a gradient) of its fill and its stroke.
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/display/Gradient.hpp"

namespace rt {

struct Paint {
  std::uint32_t color = 0;                   // 0xRRGGBB, when there is no gradient
  double opacity = 1;                        // multiplies the colour's or the stops' opacity
  std::shared_ptr<const Gradient> gradient;  // set for a gradient paint
};

enum class FillRule { NonZero, EvenOdd };
enum class LineCap { Butt, Round, Square };
enum class LineJoin { Miter, Round, Bevel };

struct FillStyle {
  Paint paint;
  FillRule rule = FillRule::NonZero;
};

struct StrokeStyle {
  Paint paint;
  double width = 1;
  LineCap cap = LineCap::Butt;
  LineJoin join = LineJoin::Miter;
  double miterLimit = 4;
};

}  // namespace rt
