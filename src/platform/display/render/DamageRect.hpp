#pragma once
// A rectangle of output pixels that changed in a frame: what the renderer redrew and what a
// host needs to present.
namespace rt {

struct DamageRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const DamageRect&) const = default;
};

}  // namespace rt
