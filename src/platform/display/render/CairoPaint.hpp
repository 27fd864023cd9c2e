#pragma once
// The cairo side of painting one thing: colours through a colour transform, paints (plain and
// gradient) as sources, paths, stroke styles, blend modes as operators, tinted copies of pixels.
#include <cairo.h>

#include <cstdint>

#include "platform/display/BitmapData.hpp"
#include "platform/display/BlendMode.hpp"
#include "platform/display/ColorTransform.hpp"
#include "platform/display/Matrix.hpp"
#include "platform/display/Path.hpp"
#include "platform/display/ShapeStyle.hpp"

namespace rt {

struct Rgba {
  double r, g, b, a;
};

// A colour (0xRRGGBB) at an alpha through a colour transform, each channel within 0..1.
Rgba transformColor(std::uint32_t rgb, double alpha, const ColorTransform& ct);
cairo_operator_t operatorOf(BlendMode mode);
void setMatrix(cairo_t* cr, const Matrix& m);
void appendPath(cairo_t* cr, const Path& path);
// Sets a paint as the source, in the user space now in force (the path's).
void setPaint(cairo_t* cr, const Paint& paint, const Path& path, const ColorTransform& ct, double opacity);
void setStrokeStyle(cairo_t* cr, const StrokeStyle& s);
// Fills what the clip lets through with a plain colour (0xAARRGGBB), replacing what was there.
void paintBackground(cairo_t* cr, std::uint32_t background);
// A new surface of the bitmap's premultiplied pixels with a colour transform applied.
cairo_surface_t* transformedCopy(const BitmapData& data, const ColorTransform& ct);

}  // namespace rt
