#pragma once
// Outline of a vector drawing: subpaths of move, line, cubic Bézier and close segments.
// Every drawing form (rectangles, arcs, quadratic curves, SVG path data) comes down to these.
#include <vector>

#include "platform/display/Matrix.hpp"
#include "platform/display/Point.hpp"
#include "platform/display/Rect.hpp"

namespace rt {

struct PathSegment {
  enum class Kind { Move, Line, Cubic, Close };
  Kind kind = Kind::Move;
  Point to;      // end point (unused for Close)
  Point c1, c2;  // control points of a Cubic
};

class Path {
 public:
  void moveTo(double x, double y);
  void lineTo(double x, double y);
  void cubicTo(double c1x, double c1y, double c2x, double c2y, double x, double y);
  // Quadratic curve, stored as the equivalent cubic.
  void quadTo(double cx, double cy, double x, double y);
  // Elliptical arc as in SVG path data (radii, x-axis rotation in degrees, flags), as cubics.
  void arcTo(double rx, double ry, double xAxisRotation, bool largeArc, bool sweep, double x, double y);
  void close();

  // Whole shapes, each its own closed subpath.
  void addRect(double x, double y, double w, double h);
  void addRoundRect(double x, double y, double w, double h, double rx, double ry);
  void addEllipse(double cx, double cy, double rx, double ry);

  const std::vector<PathSegment>& segments() const { return segments_; }
  bool empty() const { return segments_.empty(); }
  // The current point (the end of the last segment; the subpath start after a close).
  Point currentPoint() const { return current_; }

  // The outline as polylines, one per subpath, cubics split finely enough for hit tests and
  // bounds (`tolerance` is the largest allowed distance from the true curve, in path units).
  // `closed[i]` tells whether subpath i ended with a close.
  struct Polyline {
    std::vector<Point> points;
    bool closed = false;
  };
  std::vector<Polyline> flatten(double tolerance = 0.1) const;

  // Bounds of the geometry alone (no stroke), through `m`; exact for curves.
  Rect bounds(const Matrix& m = Matrix()) const;
  // The points (in path coordinates) that decide the bounds through `m`: every segment end and
  // the points where a curve turns back in x or y after the transform.
  std::vector<Point> extremePoints(const Matrix& m = Matrix()) const;

 private:
  void ensureStarted();
  std::vector<PathSegment> segments_;
  Point current_;
  Point start_;
  bool open_ = false;
};

}  // namespace rt
