#pragma once
// Something whose numeric properties the tweening engine can drive (display objects, sound
// channels). Tweens hold their target through a weak pointer, so a destroyed target is left alone.
#include <optional>
#include <string_view>

namespace rt {

class Tweenable {
 public:
  virtual ~Tweenable() = default;

  // Reads a property by name ("x", "y", "alpha", "scaleX", "frame", "volume" ...);
  // nullopt for a property this object does not have.
  virtual std::optional<double> getTweenProperty(std::string_view name) const = 0;
  // Writes a property; false if this object does not have it.
  virtual bool setTweenProperty(std::string_view name, double value) = 0;
  // The frame number of a label, for tweens of a clip's frame to a label; nullopt if unknown.
  virtual std::optional<double> frameOfLabel(std::string_view) const { return std::nullopt; }
};

}  // namespace rt
