#include "platform/display/ShapeItem.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace rt {

namespace {

// Half extents, in the outer space, of a circle of radius r in path space.
Point circleExtent(const Matrix& m, double r) { return {r * std::hypot(m.a, m.c), r * std::hypot(m.b, m.d)}; }

void addDisc(BoundsBuilder& bb, const Matrix& m, const Point& p, double r) {
  Point c = m.transformPoint(p);
  Point e = circleExtent(m, r);
  bb.add(c.x - e.x, c.y - e.y);
  bb.add(c.x + e.x, c.y + e.y);
}

double distanceToSegment(const Point& p, const Point& a, const Point& b) {
  double dx = b.x - a.x, dy = b.y - a.y;
  double len2 = dx * dx + dy * dy;
  double t = len2 == 0 ? 0 : ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

}  // namespace

std::optional<Rect> ShapeItem::bounds(const Matrix& outer) const {
  Matrix m = outer * transform;
  BoundsBuilder bb;
  auto lines = path.flatten(0.01);
  auto extremes = path.extremePoints(m);
  if (fill)
    for (const auto& p : extremes) bb.add(m.transformPoint(p));
  if (stroke && stroke->width > 0) {
    double r = stroke->width / 2;
    for (const auto& p : extremes) addDisc(bb, m, p, r);
    for (const auto& line : lines) {
      for (const auto& p : line.points) addDisc(bb, m, p, r);
      // The corners the stroke turns at: points where it stays put are no corners (a closed
      // path that comes back to its start before closing turns there once, between its last
      // side and its first).
      std::vector<Point> pts;
      for (const auto& p : line.points)
        if (pts.empty() || !(p == pts.back())) pts.push_back(p);
      if (line.closed && pts.size() > 1 && pts.back() == pts.front()) pts.pop_back();
      const std::size_t n = pts.size();
      for (std::size_t i = 0; i < n; ++i) {
        bool end = !line.closed && (i == 0 || i + 1 == n);
        if (end && stroke->cap == LineCap::Square) addDisc(bb, m, pts[i], r * std::sqrt(2.0));
        if (stroke->join != LineJoin::Miter || end || n < 3) continue;
        // The miter tip of the join at this corner, when within the miter limit.
        const Point& prev = pts[i == 0 ? n - 1 : i - 1];
        const Point& next = pts[i + 1 == n ? 0 : i + 1];
        Point u = pts[i] - prev, v = next - pts[i];
        double lu = std::hypot(u.x, u.y), lv = std::hypot(v.x, v.y);
        u = u * (1 / lu);
        v = v * (1 / lv);
        double cosTurn = u.x * v.x + u.y * v.y;  // cosine of the turn between the segments
        double sinHalf = std::sqrt(std::max(0.0, (1 + cosTurn) / 2));  // sin of half the inner angle
        if (sinHalf <= 1e-9) continue;
        double ratio = 1 / sinHalf;
        if (ratio > stroke->miterLimit) continue;
        Point bis = u - v;
        double lb = std::hypot(bis.x, bis.y);
        if (lb == 0) continue;
        Point tip = pts[i] + bis * (r * ratio / lb);
        bb.add(m.transformPoint(tip));
      }
    }
  }
  if (bb.empty()) return std::nullopt;
  return bb.rect();
}

bool ShapeItem::hitTest(const Point& outerPoint) const {
  if (transform.determinant() == 0) return false;
  Point p = transform.inverted().transformPoint(outerPoint);
  // A curve stays within the box of its control points: most misses end here, cheaply.
  double margin = stroke && stroke->width > 0 ? stroke->width / 2 * std::max(1.0, stroke->miterLimit) : 0;
  if (!fill && margin == 0) return false;
  double l = 1e300, t = 1e300, r = -1e300, b = -1e300;
  for (const auto& seg : path.segments()) {
    for (const Point* q : {&seg.to, &seg.c1, &seg.c2}) {
      if (q != &seg.to && seg.kind != PathSegment::Kind::Cubic) continue;
      l = std::min(l, q->x);
      r = std::max(r, q->x);
      t = std::min(t, q->y);
      b = std::max(b, q->y);
    }
  }
  if (p.x < l - margin || p.x > r + margin || p.y < t - margin || p.y > b + margin) return false;
  auto lines = path.flatten(0.05);
  if (fill) {
    int winding = 0;
    int crossings = 0;
    for (const auto& line : lines) {
      const auto& pts = line.points;
      for (std::size_t i = 0; i < pts.size(); ++i) {
        const Point& a = pts[i];
        const Point& b = pts[(i + 1) % pts.size()];  // every subpath is closed for filling
        if ((a.y <= p.y) != (b.y <= p.y)) {
          double xc = a.x + (p.y - a.y) / (b.y - a.y) * (b.x - a.x);
          if (xc > p.x) {
            ++crossings;
            winding += b.y > a.y ? 1 : -1;
          }
        }
      }
    }
    bool inside = fill->rule == FillRule::EvenOdd ? (crossings % 2) == 1 : winding != 0;
    if (inside) return true;
  }
  if (stroke && stroke->width > 0) {
    double r = stroke->width / 2;
    for (const auto& line : lines) {
      const auto& pts = line.points;
      if (pts.size() == 1 && std::hypot(p.x - pts[0].x, p.y - pts[0].y) <= r) return true;
      std::size_t segs = line.closed ? pts.size() : pts.size() - 1;
      for (std::size_t i = 0; i < segs; ++i)
        if (distanceToSegment(p, pts[i], pts[(i + 1) % pts.size()]) <= r) return true;
    }
  }
  return false;
}

}  // namespace rt
