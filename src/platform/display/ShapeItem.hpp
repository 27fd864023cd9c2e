#pragma once
// One painted path of a vector drawing.
#include <optional>

#include "platform/display/Matrix.hpp"
#include "platform/display/Path.hpp"
#include "platform/display/ShapeStyle.hpp"

namespace rt {

// `transform` maps the path into the drawing's own coordinates (an SVG element's own and
// inherited transforms); stroke widths are in path units, so they scale with it. `opacity` is the
// element's group opacity over its fill and stroke together. Without fill and stroke the item
// draws nothing and takes no room.
struct ShapeItem {
  Path path;
  Matrix transform;
  std::optional<FillStyle> fill;
  std::optional<StrokeStyle> stroke;
  double opacity = 1;

  // Bounds in the drawing's coordinates, stroke width included (half of it outside the outline,
  // more at miter joins and square caps).
  // nullopt when it paints nothing.
  std::optional<Rect> bounds(const Matrix& outer = Matrix()) const;
  // Whether the painted area covers point p (drawing coordinates): inside the fill by its rule,
  // or within half the stroke width of the outline.
  bool hitTest(const Point& p) const;
};

}  // namespace rt
