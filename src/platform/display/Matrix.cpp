#include "platform/display/Matrix.hpp"

#include <numbers>

namespace rt {

Matrix Matrix::rotationDegrees(double degrees) {
  double r = degrees * std::numbers::pi / 180.0;
  double cs = std::cos(r), sn = std::sin(r);
  return {cs, sn, -sn, cs, 0, 0};
}

Matrix Matrix::fromParts(double x, double y, double scaleX, double scaleY, double rotation) {
  double r = rotation * std::numbers::pi / 180.0;
  double cs = std::cos(r), sn = std::sin(r);
  if (rotation == 0) cs = 1, sn = 0;
  return {scaleX * cs, scaleX * sn, -scaleY * sn, scaleY * cs, x, y};
}

Rect Matrix::transformRect(const Rect& r) const {
  BoundsBuilder bb;
  bb.add(transformPoint({r.x, r.y}));
  bb.add(transformPoint({r.right(), r.y}));
  bb.add(transformPoint({r.x, r.bottom()}));
  bb.add(transformPoint({r.right(), r.bottom()}));
  return bb.rect();
}

Matrix Matrix::inverted() const {
  double det = determinant();
  if (det == 0) return {0, 0, 0, 0, 0, 0};
  double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
  return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

}  // namespace rt
