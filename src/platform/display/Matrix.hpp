#pragma once
// A 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
#include <cmath>

#include "platform/display/Point.hpp"
#include "platform/display/Rect.hpp"

namespace rt {

struct Matrix {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  Matrix() = default;
  Matrix(double pa, double pb, double pc, double pd, double ptx, double pty)
      : a(pa), b(pb), c(pc), d(pd), tx(ptx), ty(pty) {}
  bool operator==(const Matrix&) const = default;

  static Matrix translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
  static Matrix scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
  // Degrees, clockwise on screen (y down).
  static Matrix rotationDegrees(double degrees);
  // The transform of a display object: scale, then rotate, then move.
  static Matrix fromParts(double x, double y, double scaleX, double scaleY, double rotationDegrees);

  Point transformPoint(const Point& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // Applies only the linear part (no translation).
  Point deltaTransformPoint(const Point& p) const { return {a * p.x + c * p.y, b * p.x + d * p.y}; }
  // Bounding box of a transformed rectangle.
  Rect transformRect(const Rect& r) const;

  // this * other: applies `other` first, then this.
  Matrix operator*(const Matrix& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  double determinant() const { return a * d - b * c; }
  // The inverse; a singular matrix inverts to all zeros.
  Matrix inverted() const;
};

}  // namespace rt
