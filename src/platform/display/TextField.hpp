#pragma once
// A box of text: the text, its format (font, size, colour, bold, alignment) and the box size.
// Measuring and drawing the text is the renderer's (pango): it installs a measurer; until then
// a crude estimate stands in, so the display list works without one.
#include <functional>
#include <string>
#include <string_view>

#include "platform/display/DisplayObject.hpp"
#include "platform/display/TextFormat.hpp"

namespace rt {

struct TextMetrics {
  double width = 0;
  double height = 0;
};

// Measures laid-out text; wrapWidth <= 0 means no wrapping.
using TextMeasurer =
    std::function<TextMetrics(std::string_view text, const TextFormat& format, double wrapWidth)>;

enum class TextAutoSize { None, Left, Center, Right };

class TextField : public DisplayObject {
 public:
  TextField() = default;
  TextField(double boxWidth, double boxHeight) : boxWidth_(boxWidth), boxHeight_(boxHeight) {}

  const std::string& text() const { return text_; }
  void setText(std::string text);
  void appendText(std::string_view text) { setText(text_ + std::string(text)); }

  // The format of the whole text.
  const TextFormat& format() const { return format_; }
  void setFormat(const TextFormat& format);
  std::uint32_t textColor() const { return format_.color; }
  void setTextColor(std::uint32_t rgb);
  void setAlign(TextAlign align);
  void setSize(double size);
  void setFont(std::string font);
  void setBold(bool bold);

  // The box, from (0, 0) in the field's own coordinates.
  double boxWidth() const { return boxWidth_; }
  double boxHeight() const { return boxHeight_; }
  void setBoxSize(double w, double h);
  bool multiline() const { return multiline_; }
  void setMultiline(bool v);
  bool wordWrap() const { return wordWrap_; }
  void setWordWrap(bool v);
  bool selectable() const { return selectable_; }
  void setSelectable(bool v) { selectable_ = v; }
  // With auto-size the box follows the text, anchored left, centre or right.
  TextAutoSize autoSize() const { return autoSize_; }
  void setAutoSize(TextAutoSize a);

  // Size of the laid-out text.
  double textWidth() const;
  double textHeight() const;
  // A counter that changes with every change of text, format or box (for renderer caches).
  std::uint64_t version() const { return version_; }

  // The measurer for all text fields (set by the renderer); an empty function restores the
  // estimate.
  static void setMeasurer(TextMeasurer measurer);
  static TextMetrics measure(std::string_view text, const TextFormat& format, double wrapWidth);

  bool isInteractive() const override { return true; }
  DisplayKind displayKind() const override { return DisplayKind::Text; }
  std::optional<Rect> contentBounds(const Matrix& m) const override;
  bool hitTestLocal(const Point& local) const override;

 private:
  void changed();

  std::string text_;
  TextFormat format_;
  double boxWidth_ = 100;
  double boxHeight_ = 100;
  bool multiline_ = false;
  bool wordWrap_ = false;
  bool selectable_ = false;
  TextAutoSize autoSize_ = TextAutoSize::None;
  std::uint64_t version_ = 0;
};

}  // namespace rt
