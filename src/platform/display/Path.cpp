/*
 * Builds a vector outline as a flat list of segments and reads it back as polylines, extreme
 * points and bounds. The drawing calls come down to moveTo, lineTo, cubicTo and close, which
 * append to segments_ and keep current_, start_ and open_ in step, so quadratic curves, arcs and
 * whole shapes need no segment kind of their own. flatten and extremePoints replay the list from
 * the front with a local current point and leave the path as it is; bounds builds on
 * extremePoints.
 */
#include "platform/display/Path.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace rt {

namespace {

// Circle quarter approximated by a cubic: control points at this fraction of the radius.
constexpr double KAPPA = 0.5522847498307936;

Point cubicAt(const Point& p0, const Point& c1, const Point& c2, const Point& p3, double t) {
  double u = 1 - t;
  double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
  return {a * p0.x + b * c1.x + c * c2.x + d * p3.x, a * p0.y + b * c1.y + c * c2.y + d * p3.y};
}

}  // namespace

// Drawing on after a close opens a new subpath at the closed one's start; on a fresh path it opens
// at (0, 0).
void Path::ensureStarted() {
  if (!open_) {
    segments_.push_back({PathSegment::Kind::Move, current_, {}, {}});
    start_ = current_;
    open_ = true;
  }
}

void Path::moveTo(double x, double y) {
  current_ = start_ = {x, y};
  segments_.push_back({PathSegment::Kind::Move, current_, {}, {}});
  open_ = true;
}

void Path::lineTo(double x, double y) {
  ensureStarted();
  current_ = {x, y};
  segments_.push_back({PathSegment::Kind::Line, current_, {}, {}});
}

void Path::cubicTo(double c1x, double c1y, double c2x, double c2y, double x, double y) {
  ensureStarted();
  current_ = {x, y};
  segments_.push_back({PathSegment::Kind::Cubic, current_, {c1x, c1y}, {c2x, c2y}});
}

void Path::quadTo(double cx, double cy, double x, double y) {
  Point p0 = current_;
  // Each cubic control lies two thirds of the way from its end to the quadratic's control: (0, 0)
  // via (3, 3) to (6, 0) gives (2, 2) and (4, 2).
  cubicTo(p0.x + 2.0 / 3.0 * (cx - p0.x), p0.y + 2.0 / 3.0 * (cy - p0.y), x + 2.0 / 3.0 * (cx - x),
          y + 2.0 / 3.0 * (cy - y), x, y);
}

void Path::arcTo(double rx, double ry, double xAxisRotation, bool largeArc, bool sweep, double x, double y) {
  // Endpoint to centre parameterisation, as the SVG implementation notes describe it.
  Point p0 = current_;
  if (p0.x == x && p0.y == y) return;
  rx = std::fabs(rx);
  ry = std::fabs(ry);
  if (rx == 0 || ry == 0) {
    lineTo(x, y);
    return;
  }
  double phi = xAxisRotation * std::numbers::pi / 180.0;
  double cs = std::cos(phi), sn = std::sin(phi);
  double dx = (p0.x - x) / 2, dy = (p0.y - y) / 2;
  double x1 = cs * dx + sn * dy, y1 = -sn * dx + cs * dy;
  double lambda = (x1 * x1) / (rx * rx) + (y1 * y1) / (ry * ry);
  // Radii too small to reach both ends grow together until they just do: from (0, 0) to (10, 0)
  // with both radii 3, lambda is 25/9 and both become 5.
  if (lambda > 1) {
    double s = std::sqrt(lambda);
    rx *= s;
    ry *= s;
  }
  double num = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1;
  double den = rx * rx * y1 * y1 + ry * ry * x1 * x1;
  // After that growth num is zero but for rounding; the max keeps a tiny negative from turning
  // into NaN.
  double coef = den == 0 ? 0 : std::sqrt(std::max(0.0, num / den));
  // Two ellipses of these radii pass through both ends; the sign picks the centre on one side of
  // the chord or the other.
  if (largeArc == sweep) coef = -coef;
  double cxp = coef * rx * y1 / ry, cyp = -coef * ry * x1 / rx;
  double cx = cs * cxp - sn * cyp + (p0.x + x) / 2, cy = sn * cxp + cs * cyp + (p0.y + y) / 2;
  auto angle = [](double ux, double uy, double vx, double vy) {
    return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
  };
  double theta1 = angle(1, 0, (x1 - cxp) / rx, (y1 - cyp) / ry);
  double dtheta = angle((x1 - cxp) / rx, (y1 - cyp) / ry, (-x1 - cxp) / rx, (-y1 - cyp) / ry);
  // atan2 gives the shorter way round, so a full turn is added or taken off when its sign
  // disagrees with the flag: -90 degrees with sweep set becomes 270.
  if (!sweep && dtheta > 0) dtheta -= 2 * std::numbers::pi;
  if (sweep && dtheta < 0) dtheta += 2 * std::numbers::pi;
  // At most a quarter turn per cubic, so 270 degrees takes 3; the small subtraction keeps rounding
  // from adding a fourth.
  int pieces = static_cast<int>(std::ceil(std::fabs(dtheta) / (std::numbers::pi / 2) - 1e-9));
  pieces = std::max(pieces, 1);
  double step = dtheta / pieces;
  // Handle length on the unit circle for one step, negative when turning backwards; for a quarter
  // turn it equals KAPPA.
  double k = 4.0 / 3.0 * std::tan(step / 4);
  ensureStarted();
  double t = theta1;
  for (int i = 0; i < pieces; ++i) {
    double t2 = t + step;
    double c1 = std::cos(t), s1 = std::sin(t), c2 = std::cos(t2), s2 = std::sin(t2);
    auto map = [&](double ex, double ey) {
      return Point(cx + cs * rx * ex - sn * ry * ey, cy + sn * rx * ex + cs * ry * ey);
    };
    Point q1 = map(c1 - k * s1, s1 + k * c1);
    Point q2 = map(c2 + k * s2, s2 - k * c2);
    // The last piece ends exactly on the requested point, so rounding in the angles leaves no gap
    // before the next segment.
    Point e = i == pieces - 1 ? Point(x, y) : map(c2, s2);
    cubicTo(q1.x, q1.y, q2.x, q2.y, e.x, e.y);
    t = t2;
  }
}

void Path::close() {
  if (!open_) return;
  segments_.push_back({PathSegment::Kind::Close, start_, {}, {}});
  current_ = start_;
  open_ = false;
}

void Path::addRect(double x, double y, double w, double h) {
  moveTo(x, y);
  lineTo(x + w, y);
  lineTo(x + w, y + h);
  lineTo(x, y + h);
  close();
}

void Path::addRoundRect(double x, double y, double w, double h, double rx, double ry) {
  // Each radius is capped at half its side, so corners never overlap: width 10 with rx 8 uses 5.
  rx = std::min(std::fabs(rx), std::fabs(w) / 2);
  ry = std::min(std::fabs(ry), std::fabs(h) / 2);
  if (rx <= 0 || ry <= 0) {
    addRect(x, y, w, h);
    return;
  }
  double kx = rx * KAPPA, ky = ry * KAPPA;
  moveTo(x + rx, y);
  lineTo(x + w - rx, y);
  cubicTo(x + w - rx + kx, y, x + w, y + ry - ky, x + w, y + ry);
  lineTo(x + w, y + h - ry);
  cubicTo(x + w, y + h - ry + ky, x + w - rx + kx, y + h, x + w - rx, y + h);
  lineTo(x + rx, y + h);
  cubicTo(x + rx - kx, y + h, x, y + h - ry + ky, x, y + h - ry);
  lineTo(x, y + ry);
  cubicTo(x, y + ry - ky, x + rx - kx, y, x + rx, y);
  close();
}

void Path::addEllipse(double cx, double cy, double rx, double ry) {
  double kx = rx * KAPPA, ky = ry * KAPPA;
  moveTo(cx + rx, cy);
  cubicTo(cx + rx, cy + ky, cx + kx, cy + ry, cx, cy + ry);
  cubicTo(cx - kx, cy + ry, cx - rx, cy + ky, cx - rx, cy);
  cubicTo(cx - rx, cy - ky, cx - kx, cy - ry, cx, cy - ry);
  cubicTo(cx + kx, cy - ry, cx + rx, cy - ky, cx + rx, cy);
  close();
}

std::vector<Path::Polyline> Path::flatten(double tolerance) const {
  std::vector<Polyline> out;
  Point cur;
  for (const auto& s : segments_) {
    switch (s.kind) {
      case PathSegment::Kind::Move:
        out.push_back({{s.to}, false});
        cur = s.to;
        break;
      case PathSegment::Kind::Line:
        if (out.empty()) out.push_back({{cur}, false});
        out.back().points.push_back(s.to);
        cur = s.to;
        break;
      case PathSegment::Kind::Cubic: {
        if (out.empty()) out.push_back({{cur}, false});
        // Enough pieces that the chord error stays below the tolerance.
        double dd = std::hypot(cur.x - 2 * s.c1.x + s.c2.x, cur.y - 2 * s.c1.y + s.c2.y);
        dd = std::max(dd, std::hypot(s.c1.x - 2 * s.c2.x + s.to.x, s.c1.y - 2 * s.c2.y + s.to.y));
        // The second derivative is at most 6 * dd, so n chords stray by at most 0.75 * dd / n²: dd
        // 48 at tolerance 0.25 gives 12 pieces.
        double pieces = std::ceil(std::sqrt(0.75 * dd / std::max(tolerance, 1e-6)));
        // The cap of 256 takes precedence over the tolerance on huge curves; non-finite input gets
        // one piece, as it has no valid int value.
        int n = std::isfinite(pieces) ? static_cast<int>(std::clamp(pieces, 1.0, 256.0)) : 1;
        for (int i = 1; i <= n; ++i)
          out.back().points.push_back(cubicAt(cur, s.c1, s.c2, s.to, double(i) / n));
        cur = s.to;
        break;
      }
      case PathSegment::Kind::Close:
        if (!out.empty()) {
          out.back().closed = true;
          cur = out.back().points.front();
        }
        break;
    }
  }
  return out;
}

std::vector<Point> Path::extremePoints(const Matrix& m) const {
  std::vector<Point> out;
  Point cur;
  // Roots in (0, 1) of the derivative of one coordinate of a cubic with these four values.
  auto turningPoints = [](double p0, double p1, double p2, double p3, std::vector<double>& ts) {
    // Coefficients of the derivative divided by 3, as a*t² + b*t + c. Values 0, 1, 1, 0 give a =
    // 0, b = -2, c = 1 and the single root 0.5.
    double a = -p0 + 3 * p1 - 3 * p2 + p3;
    double b = 2 * (p0 - 2 * p1 + p2);
    double c = p1 - p0;
    auto keep = [&](double t) {
      if (t > 0 && t < 1) ts.push_back(t);
    };
    if (std::fabs(a) < 1e-12) {
      if (std::fabs(b) > 1e-12) keep(-c / b);
      return;
    }
    double disc = b * b - 4 * a * c;
    if (disc < 0) return;
    double sq = std::sqrt(disc);
    keep((-b + sq) / (2 * a));
    keep((-b - sq) / (2 * a));
  };
  for (const auto& s : segments_) {
    switch (s.kind) {
      case PathSegment::Kind::Move:
      case PathSegment::Kind::Line:
        out.push_back(s.to);
        cur = s.to;
        break;
      case PathSegment::Kind::Cubic: {
        // Turning points depend on the transform, so they are sought on the transformed controls;
        // the same t then holds on the untransformed curve.
        Point q0 = m.transformPoint(cur), q1 = m.transformPoint(s.c1), q2 = m.transformPoint(s.c2),
              q3 = m.transformPoint(s.to);
        std::vector<double> ts;
        turningPoints(q0.x, q1.x, q2.x, q3.x, ts);
        turningPoints(q0.y, q1.y, q2.y, q3.y, ts);
        for (double t : ts) out.push_back(cubicAt(cur, s.c1, s.c2, s.to, t));
        out.push_back(s.to);
        cur = s.to;
        break;
      }
      // Adds no point: the subpath's start is already in the list from its Move.
      case PathSegment::Kind::Close:
        cur = s.to;
        break;
    }
  }
  return out;
}

Rect Path::bounds(const Matrix& m) const {
  BoundsBuilder bb;
  for (const auto& p : extremePoints(m)) bb.add(m.transformPoint(p));
  return bb.rect();
}

}  // namespace rt
