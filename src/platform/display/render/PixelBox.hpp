#pragma once
// A box of whole output pixels (x1/y1 exclusive) and the few sums the renderer does with them:
// the pixels a rectangle touches, whether two boxes meet, their union, and the boxes of
// footprints and of the rectangles a frame redraws.
#include <algorithm>
#include <cmath>

#include "platform/display/DisplayObject.hpp"
#include "platform/display/Matrix.hpp"
#include "platform/display/Rect.hpp"
#include "platform/display/render/DamageRect.hpp"

namespace rt {

struct PixelBox {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  int width() const { return x1 - x0; }
  int height() const { return y1 - y0; }
  bool empty() const { return x1 <= x0 || y1 <= y0; }
  bool operator==(const PixelBox&) const = default;
};

// The pixels a rectangle touches, with `spare` more on every side.
inline PixelBox pixelBox(const Rect& r, int spare) {
  return {static_cast<int>(std::floor(r.x)) - spare, static_cast<int>(std::floor(r.y)) - spare,
          static_cast<int>(std::ceil(r.right())) + spare, static_cast<int>(std::ceil(r.bottom())) + spare};
}

inline bool intersects(const PixelBox& a, const PixelBox& b) {
  return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

// The union; an empty box adds nothing.
inline PixelBox unite(const PixelBox& a, const PixelBox& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

inline PixelBox intersection(const PixelBox& a, const PixelBox& b) {
  return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

inline PixelBox grown(const PixelBox& b, int by) { return {b.x0 - by, b.y0 - by, b.x1 + by, b.y1 + by}; }

inline double area(const PixelBox& b) { return b.empty() ? 0 : static_cast<double>(b.width()) * b.height(); }

inline PixelBox boxOf(const Footprint& f) { return {f.x0, f.y0, f.x1, f.y1}; }
inline PixelBox ownBoxOf(const Footprint& f) { return {f.ownX0, f.ownY0, f.ownX1, f.ownY1}; }
inline PixelBox boxOf(const DamageRect& r) { return {r.x, r.y, r.x + r.width, r.y + r.height}; }
inline DamageRect rectOf(const PixelBox& b) { return {b.x0, b.y0, b.width(), b.height()}; }

// cairo refuses singular matrices for good (the context stops drawing), so objects squashed to
// nothing are neither drawn nor measured.
inline bool drawable(const Matrix& m) {
  double det = m.determinant();
  return std::isfinite(det) && std::abs(det) > 1e-12 && std::isfinite(m.tx) && std::isfinite(m.ty);
}

}  // namespace rt
