#pragma once
// The small grammars inside SVG attribute values: numbers and lengths, path data, transform
// lists and colours.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/Matrix.hpp"
#include "platform/display/Path.hpp"

namespace rt::svg {

// A number with an optional "px" unit; nullopt when the text is not one.
std::optional<double> parseNumber(std::string_view text);
// A number or a percentage (0.5 and "50%" are both 0.5 when `percentIsFraction`).
std::optional<double> parseNumberOrPercent(std::string_view text);
// Numbers separated by commas and/or white space; nullopt on any bad item.
std::optional<std::vector<double>> parseNumberList(std::string_view text);
// All of SVG path data; on failure returns false with a message.
bool parsePathData(std::string_view d, Path& path, std::string& error);
// matrix, translate, scale, rotate (with optional centre), skewX, skewY, in sequence.
std::optional<Matrix> parseTransform(std::string_view text);
// #rgb, #rrggbb, rgb(r, g, b) with numbers or percentages, and the basic colour names.
std::optional<std::uint32_t> parseColor(std::string_view text);

std::string_view trim(std::string_view s);

}  // namespace rt::svg
