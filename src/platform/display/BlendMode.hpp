#pragma once
// How a display object is composited onto what lies below it.
#include <optional>
#include <string_view>

namespace rt {

enum class BlendMode { Normal, Multiply, Screen, Add, HardLight, Overlay };

// Parses "normal", "multiply", "screen", "add", "hardlight", "overlay".
inline std::optional<BlendMode> blendModeFromName(std::string_view name) {
  if (name == "normal") return BlendMode::Normal;
  if (name == "multiply") return BlendMode::Multiply;
  if (name == "screen") return BlendMode::Screen;
  if (name == "add") return BlendMode::Add;
  if (name == "hardlight") return BlendMode::HardLight;
  if (name == "overlay") return BlendMode::Overlay;
  return std::nullopt;
}

}  // namespace rt
