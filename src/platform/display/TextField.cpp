/*
 * Keeps a text field's box and version counter in step with its text and format. Setters that can
 * alter the layout store their value and go through changed(), which bumps the version and, with
 * auto-size on, measures the text and refits the box. Measuring goes to one measurer shared by all
 * fields, or to a rough estimate while none is set.
 */
#include "platform/display/TextField.hpp"

#include <algorithm>

namespace rt {

namespace {

TextMeasurer& measurer() {
  static TextMeasurer instance;
  return instance;
}

// Without the renderer's measurer: an average glyph is 0.6 of the size wide, a line 1.2 high.
TextMetrics estimate(std::string_view text, const TextFormat& format, double wrapWidth) {
  double glyph = format.size * 0.6 + format.letterSpacing;
  double lineHeight = format.size * 1.2 + format.leading;
  double widest = 0, line = 0;
  int lines = text.empty() ? 0 : 1;
  for (std::size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if ((c & 0xc0) == 0x80) continue;  // continuation byte of a UTF-8 character
    if (c == '\n' || c == '\r') {
      widest = std::max(widest, line);
      line = 0;
      ++lines;
      continue;
    }
    // Requiring line > 0 keeps a glyph wider than the wrap width from adding an empty line before
    // itself.
    if (wrapWidth > 0 && line + glyph > wrapWidth && line > 0) {
      widest = std::max(widest, line);
      line = 0;
      ++lines;
    }
    line += glyph;
  }
  widest = std::max(widest, line);
  return {widest, lines * lineHeight};
}

}  // namespace

void TextField::setMeasurer(TextMeasurer m) { measurer() = std::move(m); }

TextMetrics TextField::measure(std::string_view text, const TextFormat& format, double wrapWidth) {
  if (measurer()) return measurer()(text, format, wrapWidth);
  return estimate(text, format, wrapWidth);
}

void TextField::changed() {
  ++version_;
  markChanged();
  if (autoSize_ == TextAutoSize::None) return;
  TextMetrics m = measure(text_, format_, wordWrap_ ? boxWidth_ : 0);
  // 2 pixels of gutter on each side, as the box of a field has.
  double w = m.width + 4, h = m.height + 4;
  // With word wrap the width is an input, so only the height follows the text. Otherwise x shifts
  // to hold the anchor: unscaled, shrinking from 100 to 60 moves x by 20 for Center, 40 for Right.
  if (!wordWrap_) {
    double oldW = boxWidth_;
    if (autoSize_ == TextAutoSize::Center) setX(x() + (oldW - w) / 2);
    if (autoSize_ == TextAutoSize::Right) setX(x() + (oldW - w));
    boxWidth_ = w;
  }
  boxHeight_ = h;
}

void TextField::setText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  changed();
}

void TextField::setFormat(const TextFormat& format) {
  if (format == format_) return;
  format_ = format;
  changed();
}

// Colour leaves the layout alone, so this skips changed() and its measuring.
void TextField::setTextColor(std::uint32_t rgb) {
  if (format_.color == (rgb & 0xffffff)) return;
  format_.color = rgb & 0xffffff;
  ++version_;
  markChanged();
}

void TextField::setMultiline(bool v) {
  if (multiline_ == v) return;
  multiline_ = v;
  changed();
}

void TextField::setWordWrap(bool v) {
  if (wordWrap_ == v) return;
  wordWrap_ = v;
  changed();
}

void TextField::setAlign(TextAlign align) {
  format_.align = align;
  changed();
}

void TextField::setSize(double size) {
  format_.size = size;
  changed();
}

void TextField::setFont(std::string font) {
  format_.font = std::move(font);
  changed();
}

void TextField::setBold(bool bold) {
  format_.bold = bold;
  changed();
}

// With auto-size on, changed() overwrites the height given here, and without word wrap the width
// too.
void TextField::setBoxSize(double w, double h) {
  if (w == boxWidth_ && h == boxHeight_) return;
  boxWidth_ = w;
  boxHeight_ = h;
  changed();
}

void TextField::setAutoSize(TextAutoSize a) {
  autoSize_ = a;
  changed();
}

double TextField::textWidth() const { return measure(text_, format_, wordWrap_ ? boxWidth_ - 4 : 0).width; }

double TextField::textHeight() const { return measure(text_, format_, wordWrap_ ? boxWidth_ - 4 : 0).height; }

std::optional<Rect> TextField::contentBounds(const Matrix& m) const {
  return m.transformRect(Rect(0, 0, boxWidth_, boxHeight_));
}

bool TextField::hitTestLocal(const Point& p) const {
  return p.x >= 0 && p.y >= 0 && p.x <= boxWidth_ && p.y <= boxHeight_;
}

}  // namespace rt
