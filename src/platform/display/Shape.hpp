#pragma once
// A vector drawing with no children; it takes no pointer events of its own (its parent does).
#include "platform/display/DisplayObject.hpp"
#include "platform/display/Graphics.hpp"

namespace rt {

class Shape : public DisplayObject {
 public:
  Shape() { graphics_.setOwner(this); }
  explicit Shape(Graphics graphics) : graphics_(std::move(graphics)) { graphics_.setOwner(this); }

  Graphics& graphics() { return graphics_; }
  const Graphics& graphics() const { return graphics_; }

  DisplayKind displayKind() const override { return DisplayKind::Shape; }
  std::optional<Rect> contentBounds(const Matrix& m) const override { return graphics_.bounds(m); }
  bool hitTestLocal(const Point& local) const override { return graphics_.hitTest(local); }

 private:
  Graphics graphics_;
};

}  // namespace rt
