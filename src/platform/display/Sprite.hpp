#pragma once
// A container with a vector drawing of its own below its children.
#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/display/Graphics.hpp"

namespace rt {

class Sprite : public DisplayObjectContainer {
 public:
  Sprite() { graphics_.setOwner(this); }

  Graphics& graphics() { return graphics_; }
  const Graphics& graphics() const { return graphics_; }

  DisplayKind displayKind() const override { return DisplayKind::Sprite; }

 protected:
  std::optional<Rect> ownContentBounds(const Matrix& m) const override { return graphics_.bounds(m); }
  bool ownContentHit(const Point& p) const override { return graphics_.hitTest(p); }

 private:
  Graphics graphics_;
};

}  // namespace rt
