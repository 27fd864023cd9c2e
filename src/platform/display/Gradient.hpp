#pragma once
// A linear or radial colour gradient as SVG defines it. Coordinates are in gradient space;
// `matrix` maps gradient space into the space of the drawing that uses it. With
// `objectBoundingBox` units the gradient space is the unit square of the filled shape's box.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/display/Matrix.hpp"

namespace rt {

struct GradientStop {
  double offset = 0;        // 0..1
  std::uint32_t color = 0;  // 0xRRGGBB
  double opacity = 1;       // 0..1
};

struct Gradient {
  enum class Type { Linear, Radial };
  enum class Spread { Pad, Reflect, Repeat };
  enum class Units { ObjectBoundingBox, UserSpace };

  std::string id;
  Type type = Type::Linear;
  Spread spread = Spread::Pad;
  Units units = Units::ObjectBoundingBox;
  std::vector<GradientStop> stops;
  Matrix matrix;  // gradientTransform

  // Linear: from (x1, y1) to (x2, y2).
  double x1 = 0, y1 = 0, x2 = 1, y2 = 0;
  // Radial: centre (cx, cy), radius r, focal point (fx, fy).
  double cx = 0.5, cy = 0.5, r = 0.5, fx = 0.5, fy = 0.5;
};

}  // namespace rt
