/*
 * Holds a box as a corner plus a size, and grows one from points. BoundsBuilder keeps the four
 * extremes as input arrives and turns them into a Rect on request.
 */
#pragma once
// An axis-aligned rectangle: bounds of display objects, fill areas of pixel data.
#include <algorithm>

#include "platform/display/Point.hpp"

namespace rt {

struct Rect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;

  Rect() = default;
  Rect(double px, double py, double w, double h) : x(px), y(py), width(w), height(h) {}
  bool operator==(const Rect&) const = default;

  double left() const { return x; }
  double top() const { return y; }
  double right() const { return x + width; }
  double bottom() const { return y + height; }
  bool isEmpty() const { return width <= 0 || height <= 0; }
  // Left and top edges are inside, right and bottom are not, so boxes side by side never both
  // claim a point on their shared edge.
  bool contains(double px, double py) const {
    return px >= x && px < x + width && py >= y && py < y + height;
  }
  bool contains(const Point& p) const { return contains(p.x, p.y); }
};

// Accumulates points into a bounding box; empty until the first point.
class BoundsBuilder {
 public:
  void add(double px, double py) {
    if (empty_) {
      l_ = r_ = px;
      t_ = b_ = py;
      empty_ = false;
      return;
    }
    l_ = std::min(l_, px);
    r_ = std::max(r_, px);
    t_ = std::min(t_, py);
    b_ = std::max(b_, py);
  }
  void add(const Point& p) { add(p.x, p.y); }
  // The size is not checked: a zero-size rectangle still stretches the box to its position.
  void add(const Rect& r) {
    add(r.x, r.y);
    add(r.right(), r.bottom());
  }
  bool empty() const { return empty_; }
  Rect rect() const { return empty_ ? Rect() : Rect(l_, t_, r_ - l_, b_ - t_); }

 private:
  bool empty_ = true;
  double l_ = 0, t_ = 0, r_ = 0, b_ = 0;
};

}  // namespace rt
