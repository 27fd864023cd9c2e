/*
 * Turns a text, its format and a wrap width into a pango layout, which is then measured or painted
 * through cairo. Each public function makes a fresh layout on one shared context, lets configure
 * set it up and releases it before returning. Since drawing and bounds share configure,
 * wrapWidthOf and textLeft, the area reported for a field matches where its text is painted. Pango
 * counts in whole units of 1/PANGO_SCALE pixel, so lengths are multiplied on the way in and
 * divided on the way out.
 */
#include "platform/display/render/TextPainter.hpp"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace rt {

namespace {

// Sizes and widths from clip files or code are kept to what pango's whole-number units hold.
constexpr double MAX_SIZE = 2048;
// At pango's 1024 units to the pixel this is 102,400,000, which still fits a 32-bit int.
constexpr double MAX_WIDTH = 100000;

// NaN and the infinities give `otherwise`; finite values are clamped. With bounds 1 to 2048 and
// fallback 12, a size of 5000 gives 2048, 0 gives 1 and NaN gives 12. The finiteness test comes
// first because std::clamp would hand NaN through, and casting that to int is undefined.
double within(double v, double lo, double hi, double otherwise) {
  return std::isfinite(v) ? std::clamp(v, lo, hi) : otherwise;
}

// One pango context for measuring, made on first use, with hinting off.
PangoContext* measuringContext() {
  // The context lives as long as the process, so callers borrow it and must not unref it. Layouts
  // made on it are theirs to release.
  static PangoContext* context = [] {
    PangoContext* c = pango_font_map_create_context(pango_cairo_font_map_get_default());
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(c, options);
    cairo_font_options_destroy(options);
    return c;
  }();
  return context;
}

// The caller owns the returned description and must free it.
PangoFontDescription* describe(const TextFormat& format) {
  PangoFontDescription* desc = pango_font_description_new();
  pango_font_description_set_family(desc, format.font.empty() ? "DejaVu Sans" : format.font.c_str());
  pango_font_description_set_weight(desc, format.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_style(desc, format.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  // An absolute size is in pixels rather than points, so no screen resolution enters into it.
  pango_font_description_set_absolute_size(desc, within(format.size, 1, MAX_SIZE, 12) * PANGO_SCALE);
  return desc;
}

// Gives a new layout everything that affects its extents. A `wrapWidth` of zero or less means
// lines break only where the text itself breaks them. The length is passed explicitly because a
// string_view need not end in a null byte.
void configure(PangoLayout* layout, std::string_view text, const TextFormat& format, double wrapWidth) {
  PangoFontDescription* desc = describe(format);
  pango_layout_set_font_description(layout, desc);
  // The layout took its own copy, so ours can go at once.
  pango_font_description_free(desc);
  pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
  // NaN fails every comparison, so it is asked for by name; it then wraps at MAX_WIDTH, as
  // infinity does.
  if (wrapWidth > 0 || std::isnan(wrapWidth)) {
    pango_layout_set_width(layout,
                           static_cast<int>(within(wrapWidth, 1, MAX_WIDTH, MAX_WIDTH) * PANGO_SCALE));
    // Breaks between words, and inside a word only when it is too long for a line of its own.
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
  } else {
    pango_layout_set_width(layout, -1);
  }
  // Negative leading is let through and draws the lines closer together.
  pango_layout_set_spacing(layout,
                           static_cast<int>(within(format.leading, -MAX_SIZE, MAX_SIZE, 0) * PANGO_SCALE));
  switch (format.align) {
    case TextAlign::Left:
      pango_layout_set_alignment(layout, PANGO_ALIGN_LEFT);
      break;
    case TextAlign::Center:
      pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
      break;
    case TextAlign::Right:
      pango_layout_set_alignment(layout, PANGO_ALIGN_RIGHT);
      break;
  }
  if (format.letterSpacing != 0) {
    PangoAttrList* attrs = pango_attr_list_new();
    // The list takes over the attribute, which covers the whole text by default. The layout then
    // holds its own reference to the list, so the unref below drops only ours.
    pango_attr_list_insert(
        attrs, pango_attr_letter_spacing_new(static_cast<int>(format.letterSpacing * PANGO_SCALE)));
    pango_layout_set_attributes(layout, attrs);
    pango_attr_list_unref(attrs);
  }
}

// The wrap width of a field: its inner width when it wraps, else none.
double wrapWidthOf(const TextField& field) {
  // A box 100 wide wraps at 96. The floor of 1 matters for tiny boxes: 0 would tell configure not
  // to wrap at all.
  return field.wordWrap() ? std::max(1.0, field.boxWidth() - 2 * TextPainter::GUTTER) : 0;
}

// Where the laid-out text starts in the box: without wrapping the lines align among themselves
// and the block then aligns within the box's inner width.
double textLeft(const TextField& field, const PangoRectangle& logical) {
  double x = TextPainter::GUTTER;
  // A wrapped layout is already as wide as the inner box, so pango has aligned the lines and a
  // further shift would align them twice.
  if (field.wordWrap()) return x;
  const double inner = field.boxWidth() - 2 * TextPainter::GUTTER;
  const double textWidth = static_cast<double>(logical.width) / PANGO_SCALE;
  // With a box 100 wide and text 40 wide, inner is 96: centred text starts at 2 + 28 = 30,
  // right-aligned text at 2 + 56 = 58.
  if (field.format().align == TextAlign::Center) x += (inner - textWidth) / 2;
  if (field.format().align == TextAlign::Right) x += inner - textWidth;
  // The logical rectangle need not begin at the layout's origin; taking its offset away puts its
  // left edge, not the origin, at x.
  return x - static_cast<double>(logical.x) / PANGO_SCALE;
}

}  // namespace

TextMetrics TextPainter::measure(std::string_view text, const TextFormat& format, double wrapWidth) {
  // Empty text measures zero both ways, without the height of a blank line.
  if (text.empty()) return {0, 0};
  PangoLayout* layout = pango_layout_new(measuringContext());
  configure(layout, text, format, wrapWidth);
  PangoRectangle logical;
  pango_layout_get_extents(layout, nullptr, &logical);
  g_object_unref(layout);
  return {static_cast<double>(logical.width) / PANGO_SCALE,
          static_cast<double>(logical.height) / PANGO_SCALE};
}

int TextPainter::unknownGlyphs(std::string_view text, const TextFormat& format) {
  PangoLayout* layout = pango_layout_new(measuringContext());
  // No wrap width is needed, since line breaks have no bearing on which glyphs the fonts have.
  configure(layout, text, format, 0);
  int unknown = pango_layout_get_unknown_glyphs_count(layout);
  g_object_unref(layout);
  return unknown;
}

Rect TextPainter::inkBounds(const TextField& field) {
  Rect box(0, 0, field.boxWidth(), field.boxHeight());
  if (field.text().empty()) return box;
  PangoLayout* layout = pango_layout_new(measuringContext());
  configure(layout, field.text(), field.format(), wrapWidthOf(field));
  PangoRectangle ink, logical;
  pango_layout_get_extents(layout, &ink, &logical);
  g_object_unref(layout);
  // Placed as draw places it.
  const double x = textLeft(field, logical);
  // Extents are relative to the layout's origin, so they are shifted by the offset at which draw
  // puts that origin. Any change to the placement there must be made here too.
  auto span = [](const PangoRectangle& r, double dx, double dy) {
    return Rect(dx + static_cast<double>(r.x) / PANGO_SCALE, dy + static_cast<double>(r.y) / PANGO_SCALE,
                static_cast<double>(r.width) / PANGO_SCALE, static_cast<double>(r.height) / PANGO_SCALE);
  };
  BoundsBuilder bb;
  bb.add(box);
  bb.add(span(ink, x, GUTTER));
  bb.add(span(logical, x, GUTTER));
  return bb.rect();
}

void TextPainter::draw(cairo_t* cr, const TextField& field, const Matrix& m, std::uint32_t rgb,
                       double opacity) {
  if (field.text().empty() || opacity <= 0) return;
  cairo_save(cr);
  // cairo_set_matrix replaces the current transform instead of adding to it, so `m` must lead all
  // the way to device pixels. The save and restore around it give the caller its own transform and
  // colour back.
  cairo_matrix_t cm{m.a, m.b, m.c, m.d, m.tx, m.ty};
  cairo_set_matrix(cr, &cm);

  // Made on the measuring context rather than from `cr`, so that line breaks and widths are those
  // measure found, whatever the scale in `m`.
  PangoLayout* layout = pango_layout_new(measuringContext());
  configure(layout, field.text(), field.format(), wrapWidthOf(field));
  PangoRectangle logical;
  pango_layout_get_extents(layout, nullptr, &logical);
  const double x = textLeft(field, logical);
  // Pango hangs the layout's top left corner on the current point.
  cairo_move_to(cr, x, GUTTER);
  cairo_set_source_rgba(cr, ((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0,
                        opacity);
  pango_cairo_show_layout(cr, layout);
  g_object_unref(layout);
  cairo_restore(cr);
}

}  // namespace rt

#if defined(__SANITIZE_ADDRESS__)
// Fontconfig keeps its font lists for the life of the process and frees them nowhere we can
// reach; the leak checker of sanitizer builds is told so once, here, for every program that
// draws text.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
// Keeps the leak checker from listing the suppressions it matched when a program ends.
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
#endif
