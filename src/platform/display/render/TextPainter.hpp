#pragma once
// Lays out and draws the text of text fields with pango, so Latin and Chinese text find their
// fonts (DejaVu Sans, WenQuanYi Micro Hei) by fallback. The text sits 2 pixels inside the box
// (the field's gutter), aligned within the box's inner width; it is not clipped to the box.
// Layout ignores font hinting, so a text measures the same at every drawing scale.
#include <cstdint>
#include <string_view>

#include "platform/display/Matrix.hpp"
#include "platform/display/TextField.hpp"

typedef struct _cairo cairo_t;

namespace rt {

class TextPainter {
 public:
  static constexpr double GUTTER = 2;

  // The measurer the renderer installs for every text field.
  static TextMetrics measure(std::string_view text, const TextFormat& format, double wrapWidth);
  // Draws the field's text through `m` (field coordinates to device pixels) in a colour (0xRRGGBB)
  // at an opacity.
  static void draw(cairo_t* cr, const TextField& field, const Matrix& m, std::uint32_t rgb, double opacity);
  // What drawing the field's text may cover, in the field's coordinates: its box and the ink of
  // its text, which may run past the box.
  static Rect inkBounds(const TextField& field);
  // Characters for which no installed font has a glyph (drawn as boxes).
  static int unknownGlyphs(std::string_view text, const TextFormat& format);
};

}  // namespace rt
