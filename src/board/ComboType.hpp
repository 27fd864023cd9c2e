#pragma once
// The kinds of reward a broken colour group earns, sent with a count.
#include <string_view>

class ComboType {
 public:
  static constexpr std::string_view COMBO = "COMBO";
  static constexpr std::string_view EXTRA = "EXTRA";
  static constexpr std::string_view MULTI = "MULTI";
};
