// Colour transforms and blend modes give the arithmetic result on known colours.
#include "platform/display/ColorTransform.hpp"
#include "render/RenderFixtures.hpp"

namespace rt {
namespace {

using test::colorNear;

// A full tint drops the fill's own colour and keeps its alpha: red at 0.5 comes out as green with
// alpha 0x80. The expected green is 0xff, not 0x80, so pixel() is compared as colour not
// multiplied by alpha.
TEST(ColorTransformRender, FullTintPaintsTheTintColourWithTheShapesAlpha) {
  auto shape = test::rectShape(0xff0000, 0, 0, 4, 4, 0.5);
  shape->setColorTransform(ColorTransform::tint(0x00ff00));
  auto out = test::renderPlaced(*shape, 4, 4);
  EXPECT_TRUE(colorNear(out->pixel(2, 2), 0x8000ff00));
}

TEST(ColorTransformRender, PartialTintsMultipliersAndOffsets) {
  struct Case {
    const char* what;
    std::uint32_t fill;
    ColorTransform ct;
    std::uint32_t expected;
  };
  // Traced on 0x80c040: red 0x80 * 0.5 = 0x40; green 0xc0 + 100 = 292, clamped to 0xff; blue 0x40
  // * 0 + 17 = 0x11. Alpha keeps its default and stays 0xff.
  ColorTransform mixed;
  mixed.redMultiplier = 0.5;
  mixed.greenOffset = 100;
  mixed.blueMultiplier = 0;
  mixed.blueOffset = 17;
  const Case cases[] = {
      {"half tint to blue", 0xff0000, ColorTransform::tint(0x0000ff, 0.5), 0xff800080},
      {"multiplier, clamped offset, replaced channel", 0x80c040, mixed, 0xff40ff11},
      {"identity", 0x123456, ColorTransform(), 0xff123456},
  };
  for (const auto& c : cases) {
    auto shape = test::rectShape(c.fill, 0, 0, 4, 4);
    shape->setColorTransform(c.ct);
    auto out = test::renderPlaced(*shape, 4, 4);
    EXPECT_TRUE(colorNear(out->pixel(1, 1), c.expected)) << c.what;
  }
}

// Black and a white-to-black ramp have nothing in common, so both can only reach 0x3366cc if the
// parent's tint is applied to the solid fill and to the gradient's stops alike. Where the ramp
// falls in the square does not matter, as a full tint makes the stops equal.
TEST(ColorTransformRender, ParentTintColoursEveryChildAndGradientStops) {
  auto parent = std::make_shared<Sprite>();
  parent->addChild(test::rectShape(0x000000, 0, 0, 2, 2));
  auto gradient = std::make_shared<Gradient>();
  gradient->stops = {{0, 0xffffff, 1}, {1, 0x000000, 1}};
  auto shaded = std::make_shared<Shape>();
  shaded->graphics().beginGradientFill(gradient);
  shaded->graphics().drawRect(2, 0, 2, 2);
  parent->addChild(shaded);
  parent->setColorTransform(ColorTransform::tint(0x3366cc));
  auto out = test::renderPlaced(*parent, 4, 2);
  EXPECT_TRUE(colorNear(out->pixel(0, 0), 0xff3366cc));
  EXPECT_TRUE(colorNear(out->pixel(3, 1), 0xff3366cc));
}

TEST(BlendModeRender, ModesGiveTheirArithmeticOnKnownColours) {
  // Backdrop 0x804020, source 0x40c0ff, both opaque.
  struct Case {
    BlendMode mode;
    std::uint32_t expected;
  };
  // Green, 0x40 below and 0xc0 above, shows the differences. Multiply: 64 * 192 / 255 = 48 (0x30).
  // Screen: 64 + 192 - 48 = 208 (0xd0). Add: 256, clamped to 0xff. HardLight lets the source
  // choose: 192 is in the upper half, so screen with 2 * 192 - 255 = 129, giving 0xa1. Overlay
  // lets the backdrop choose: 64 is in the lower half, so 2 * 64 * 192 / 255 = 96 (0x60).
  const Case cases[] = {
      {BlendMode::Normal, 0xff40c0ff}, {BlendMode::Multiply, 0xff203020},  {BlendMode::Screen, 0xffa0d0ff},
      {BlendMode::Add, 0xffc0ffff},    {BlendMode::HardLight, 0xff40a1ff}, {BlendMode::Overlay, 0xff416040},
  };
  for (const auto& c : cases) {
    auto scene = std::make_shared<Sprite>();
    scene->addChild(test::rectShape(0x804020, 0, 0, 4, 4));
    auto top = test::rectShape(0x40c0ff, 0, 0, 4, 4);
    top->setBlendMode(c.mode);
    scene->addChild(top);
    auto out = test::renderPlaced(*scene, 4, 4);
    EXPECT_TRUE(colorNear(out->pixel(2, 2), c.expected)) << static_cast<int>(c.mode);
  }
}

TEST(BlendModeRender, MultiplyLayerAtHalfAlphaDarkensByHalfTheProduct) {
  // The board's back layer: loose balls multiplied into the scene at alpha 0.5.
  auto scene = std::make_shared<Sprite>();
  scene->addChild(test::rectShape(0xffffff, 0, 0, 4, 4));
  auto layer = std::make_shared<Sprite>();
  layer->setBlendMode(BlendMode::Multiply);
  layer->setAlpha(0.5);
  // The two squares share column 1. White times blue is blue, and half of that over white leaves
  // red and green at 0x80. Multiplying the squares in one by one would take column 1 down to 0x40.
  // Column 3 lies outside both and must stay white.
  layer->addChild(test::rectShape(0x0000ff, 0, 0, 2, 4));
  layer->addChild(test::rectShape(0x0000ff, 1, 0, 2, 4));
  scene->addChild(layer);
  auto out = test::renderPlaced(*scene, 4, 4);
  EXPECT_TRUE(colorNear(out->pixel(0, 1), 0xff8080ff));
  EXPECT_TRUE(colorNear(out->pixel(1, 1), 0xff8080ff)) << "the overlap multiplies once";
  EXPECT_TRUE(colorNear(out->pixel(3, 1), 0xffffffff));
}

TEST(BlendModeRender, HardLightOnABallInsideALayerBlendsWithTheSceneBelow) {
  auto scene = std::make_shared<Sprite>();
  scene->addChild(test::rectShape(0x808080, 0, 0, 4, 4));
  auto layer = std::make_shared<Sprite>();
  auto ball = test::rectShape(0xff0000, 0, 0, 4, 4);
  ball->setBlendMode(BlendMode::HardLight);
  layer->addChild(ball);
  scene->addChild(layer);
  auto out = test::renderPlaced(*scene, 4, 4);
  // red: screen(0x80, 0xff) = 0xff; green and blue: multiply(0x80, 0) = 0.
  EXPECT_TRUE(colorNear(out->pixel(2, 2), 0xffff0000));
}

}  // namespace
}  // namespace rt
