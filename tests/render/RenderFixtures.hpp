#pragma once
// Small display trees and pixel checks shared by the renderer's tests.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "platform/display/Shape.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/display/render/RenderSurface.hpp"
#include "platform/display/render/Renderer.hpp"

namespace rt::test {

inline std::shared_ptr<Shape> rectShape(std::uint32_t rgb, double x, double y, double w, double h,
                                        double fillAlpha = 1) {
  auto s = std::make_shared<Shape>();
  s->graphics().beginFill(rgb, fillAlpha);
  s->graphics().drawRect(x, y, w, h);
  return s;
}

inline std::shared_ptr<Shape> circleShape(std::uint32_t rgb, double x, double y, double r) {
  auto s = std::make_shared<Shape>();
  s->graphics().beginFill(rgb);
  s->graphics().drawCircle(x, y, r);
  return s;
}

// Draws an object as placed (its own look applies) over a background.
inline std::unique_ptr<RenderSurface> renderPlaced(const DisplayObject& o, int w, int h,
                                                   std::uint32_t background = 0) {
  auto surface = std::make_unique<RenderSurface>(w, h);
  surface->clear(background);
  Renderer renderer;
  renderer.drawPlaced(o, *surface, Matrix());
  return surface;
}

// Each channel of two plain 0xAARRGGBB colours within `tolerance`.
inline ::testing::AssertionResult colorNear(std::uint32_t actual, std::uint32_t expected, int tolerance = 2) {
  for (int shift : {24, 16, 8, 0}) {
    int a = (actual >> shift) & 0xff, e = (expected >> shift) & 0xff;
    if (std::abs(a - e) > tolerance)
      return ::testing::AssertionFailure() << std::hex << "0x" << actual << " is not near 0x" << expected;
  }
  return ::testing::AssertionSuccess();
}

inline int alphaOf(std::uint32_t argb) { return static_cast<int>(argb >> 24); }

}  // namespace rt::test
