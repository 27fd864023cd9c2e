#pragma once

#include <algorithm>
#include <cmath>

// A rectangle turned about its centre: the shape of a wall, a glue point or a box.
struct OrientedRect {
  double cx = 0, cy = 0;
  double halfW = 0, halfH = 0;
  double angle = 0;  // radians, clockwise in y-down coordinates

  // Distance from a point to the rectangle; 0 inside it.
  double distanceTo(double px, double py) const {
    double c = std::cos(angle), s = std::sin(angle);
    double dx = px - cx, dy = py - cy;
    double lx = dx * c + dy * s, ly = -dx * s + dy * c;
    double ox = std::max(std::fabs(lx) - halfW, 0.0), oy = std::max(std::fabs(ly) - halfH, 0.0);
    return std::hypot(ox, oy);
  }

  // Whether two rectangles overlap by more than a margin (separating axes).
  bool overlaps(const OrientedRect& o, double margin = 0.5) const {
    const OrientedRect* rects[2] = {this, &o};
    for (const OrientedRect* r : rects) {
      double axes[2][2] = {{std::cos(r->angle), std::sin(r->angle)},
                           {-std::sin(r->angle), std::cos(r->angle)}};
      for (auto& a : axes) {
        double d = std::fabs((o.cx - cx) * a[0] + (o.cy - cy) * a[1]);
        if (d >= projected(a) + o.projected(a) - margin) return false;
      }
    }
    return true;
  }

  double projected(const double a[2]) const {
    double c = std::cos(angle), s = std::sin(angle);
    return halfW * std::fabs(c * a[0] + s * a[1]) + halfH * std::fabs(-s * a[0] + c * a[1]);
  }
};
