/*
 * Translates the display list's matrices, colours, blend modes, paths, paints and stroke styles
 * into cairo state. Most functions only set up the context, leaving the caller to fill or stroke;
 * paintBackground draws at once and transformedCopy builds a new image. Solid colours, gradient
 * stops and bitmap pixels all pass through transformColor, so a colour transform acts on them
 * alike.
 */
#include "platform/display/render/CairoPaint.hpp"

#include <cmath>

#include "platform/display/render/PixelBox.hpp"

namespace rt {

namespace {

cairo_matrix_t toCairo(const Matrix& m) { return {m.a, m.b, m.c, m.d, m.tx, m.ty}; }

double clamp01(double v) { return v <= 0 ? 0 : v >= 1 ? 1 : v; }

}  // namespace

// Replaces the context's whole matrix instead of multiplying onto it, so m must already hold the
// full mapping to the target.
void setMatrix(cairo_t* cr, const Matrix& m) {
  cairo_matrix_t cm = toCairo(m);
  cairo_set_matrix(cr, &cm);
}

// Channels and offsets count in 0 to 255 while alpha is 0 to 1, hence the separate division of the
// alpha offset. Red 200 with multiplier 0.5 and offset 50 gives 150 / 255, about 0.59. The result
// is clamped and not premultiplied.
Rgba transformColor(std::uint32_t rgb, double alpha, const ColorTransform& ct) {
  double r = (rgb >> 16) & 0xff, g = (rgb >> 8) & 0xff, b = rgb & 0xff;
  return {clamp01((r * ct.redMultiplier + ct.redOffset) / 255.0),
          clamp01((g * ct.greenMultiplier + ct.greenOffset) / 255.0),
          clamp01((b * ct.blueMultiplier + ct.blueOffset) / 255.0),
          clamp01(alpha * ct.alphaMultiplier + ct.alphaOffset / 255.0)};
}

cairo_operator_t operatorOf(BlendMode mode) {
  switch (mode) {
    case BlendMode::Multiply:
      return CAIRO_OPERATOR_MULTIPLY;
    case BlendMode::Screen:
      return CAIRO_OPERATOR_SCREEN;
    case BlendMode::Add:
      return CAIRO_OPERATOR_ADD;
    case BlendMode::HardLight:
      return CAIRO_OPERATOR_HARD_LIGHT;
    case BlendMode::Overlay:
      return CAIRO_OPERATOR_OVERLAY;
    case BlendMode::Normal:
      break;
  }
  return CAIRO_OPERATOR_OVER;
}

// Adds to the context's current path without starting a new one; cairo maps the points by the
// matrix set at the time of each call.
void appendPath(cairo_t* cr, const Path& path) {
  for (const auto& s : path.segments()) {
    switch (s.kind) {
      case PathSegment::Kind::Move:
        cairo_move_to(cr, s.to.x, s.to.y);
        break;
      case PathSegment::Kind::Line:
        cairo_line_to(cr, s.to.x, s.to.y);
        break;
      case PathSegment::Kind::Cubic:
        cairo_curve_to(cr, s.c1.x, s.c1.y, s.c2.x, s.c2.y, s.to.x, s.to.y);
        break;
      case PathSegment::Kind::Close:
        cairo_close_path(cr);
        break;
    }
  }
}

void setPaint(cairo_t* cr, const Paint& paint, const Path& path, const ColorTransform& ct, double opacity) {
  double alpha = paint.opacity * opacity;
  if (!paint.gradient || paint.gradient->stops.empty()) {
    Rgba c = transformColor(paint.color, alpha, ct);
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
    return;
  }
  const Gradient& g = *paint.gradient;
  Matrix space = g.matrix;
  if (g.units == Gradient::Units::ObjectBoundingBox) {
    Rect box = path.bounds();
    if (box.width <= 0 || box.height <= 0) {
      // A box with no area gives the gradient no space: the last stop's colour stands in.
      const auto& last = g.stops.back();
      Rgba c = transformColor(last.color, last.opacity * alpha, ct);
      cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
      return;
    }
    // Gradient coordinates run from 0 to 1 across the box here: for a box at x 10 and 200 wide,
    // 0.5 lands on x 110 when the gradient's own matrix is identity.
    space = Matrix(box.width, 0, 0, box.height, box.x, box.y) * g.matrix;
  }
  // The matrix is inverted below, so an unusable one gets a fully transparent source instead of a
  // pattern.
  if (!drawable(space)) {
    cairo_set_source_rgba(cr, 0, 0, 0, 0);
    return;
  }
  cairo_pattern_t* pattern = g.type == Gradient::Type::Linear
                                 ? cairo_pattern_create_linear(g.x1, g.y1, g.x2, g.y2)
                                 : cairo_pattern_create_radial(g.fx, g.fy, 0, g.cx, g.cy, g.r);
  for (const auto& stop : g.stops) {
    Rgba c = transformColor(stop.color, stop.opacity * alpha, ct);
    cairo_pattern_add_color_stop_rgba(pattern, clamp01(stop.offset), c.r, c.g, c.b, c.a);
  }
  switch (g.spread) {
    case Gradient::Spread::Pad:
      cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
      break;
    case Gradient::Spread::Reflect:
      cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REFLECT);
      break;
    case Gradient::Spread::Repeat:
      cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
      break;
  }
  // A cairo pattern matrix maps user space to pattern space, the opposite direction to space, so
  // the inverse is set.
  cairo_matrix_t pm = toCairo(space.inverted());
  cairo_pattern_set_matrix(pattern, &pm);
  cairo_set_source(cr, pattern);
  // The context holds its own reference to the pattern, so this only drops the one from creation.
  cairo_pattern_destroy(pattern);
}

void setStrokeStyle(cairo_t* cr, const StrokeStyle& s) {
  cairo_set_line_width(cr, s.width);
  switch (s.cap) {
    case LineCap::Butt:
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
      break;
    case LineCap::Round:
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      break;
    case LineCap::Square:
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
      break;
  }
  switch (s.join) {
    case LineJoin::Miter:
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
      break;
    case LineJoin::Round:
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      break;
    case LineJoin::Bevel:
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_BEVEL);
      break;
  }
  cairo_set_miter_limit(cr, s.miterLimit);
}

// A copy of premultiplied pixels with a colour transform applied.
cairo_surface_t* transformedCopy(const BitmapData& data, const ColorTransform& ct) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, data.width(), data.height());
  cairo_surface_flush(s);
  unsigned char* out = cairo_image_surface_get_data(s);
  int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < data.height(); ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(out + static_cast<std::size_t>(y) * stride);
    for (int x = 0; x < data.width(); ++x) {
      std::uint32_t argb = data.getPixel32(x, y);
      Rgba c = transformColor(argb & 0xffffff, (argb >> 24) / 255.0, ct);
      // Cairo's ARGB32 stores colour multiplied by alpha, so this happens after the transform:
      // full red at alpha 0.5 stores 128 in both channels. As v is at most 1, no channel exceeds
      // its alpha.
      auto ch = [&](double v) { return static_cast<std::uint32_t>(std::lround(v * c.a * 255)); };
      row[x] = (static_cast<std::uint32_t>(std::lround(c.a * 255)) << 24) | (ch(c.r) << 16) | (ch(c.g) << 8) |
               ch(c.b);
    }
  }
  // Cairo must be told that pixels were written behind its back, or it may go on using stale
  // contents.
  cairo_surface_mark_dirty(s);
  return s;
}

void paintBackground(cairo_t* cr, std::uint32_t background) {
  // SOURCE replaces what is there, alpha included, so a background with zero alpha clears the
  // target where OVER would leave it unchanged. The operator ends as OVER whatever it was before.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_rgba(cr, ((background >> 16) & 0xff) / 255.0, ((background >> 8) & 0xff) / 255.0,
                        (background & 0xff) / 255.0, (background >> 24) / 255.0);
  cairo_paint(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

}  // namespace rt
