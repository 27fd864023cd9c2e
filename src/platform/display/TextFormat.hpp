#pragma once
// Character and paragraph format of a text field.
#include <cstdint>
#include <string>

namespace rt {

enum class TextAlign { Left, Center, Right };

struct TextFormat {
  std::string font = "DejaVu Sans";
  double size = 12;         // pixels
  std::uint32_t color = 0;  // 0xRRGGBB
  bool bold = false;
  bool italic = false;
  TextAlign align = TextAlign::Left;
  double leading = 0;  // extra pixels between lines
  double letterSpacing = 0;

  bool operator==(const TextFormat&) const = default;
};

}  // namespace rt
