#pragma once

#include <cstdint>
#include <pugixml.hpp>
#include <string>
#include <string_view>

// Reads the value elements of a level: an element's content is its text in decimal, and an
// absent element or empty text counts as 0.
class LevelText {
 public:
  LevelText() = delete;

  // The trimmed text of the element at `path` below `node` ("balls/count"); empty when absent.
  static std::string text(pugi::xml_node node, const char* path);

  static uint32_t unsignedAt(pugi::xml_node node, const char* path);
  static double realAt(pugi::xml_node node, const char* path);

  // Text to value; text that is no number reads as 0.
  static uint32_t toUnsigned(std::string_view text);
  static double toReal(std::string_view text);

  // The forms the levels document allows; empty text passes every check.
  static bool isUnsigned(std::string_view text);  // digits
  static bool isWhole(std::string_view text);     // optional minus, digits
  static bool isReal(std::string_view text);      // optional minus, digits, optional point and digits
};
