// Drawing display objects into bitmaps, and drawing bitmaps: smoothing and pixel snapping.
#include "platform/display/Bitmap.hpp"
#include "render/RenderFixtures.hpp"

namespace rt {
namespace {

using test::colorNear;

// Draws small shapes and bitmaps, then reads single pixels back, with a tolerance where edges or
// blending may round. The first tests draw an object in its own coordinates, through
// BitmapData::draw, Renderer::draw or snapshot. The later ones place a bitmap by its own position
// and scale, so that snapping, smoothing and tint take part.
TEST(DrawIntoBitmap, ClipAtHalfScaleFillsTheExpectedSize) {
  Renderer::install();
  // A 32 pixel ball drawn at scale 0.5 with 2 pixels of margin: 16 + 4 pixels square, centred.
  auto ball = test::circleShape(0xe8412c, 0, 0, 16);
  int w = static_cast<int>(ball->width() * 0.5);
  ASSERT_EQ(w, 16);
  BitmapData drawing(w + 4, w + 4, true, 0);
  // Scaling applies first, then the shift: the ball's left edge at -16 becomes -8 and lands on 2,
  // its right edge on 18. Columns 0, 1, 18 and 19 stay empty.
  ASSERT_TRUE(drawing.draw(*ball, Matrix::translation(w / 2.0 + 2, w / 2.0 + 2) * Matrix::scaling(0.5, 0.5)));
  EXPECT_TRUE(colorNear(drawing.getPixel32(10, 10), 0xffe8412c));
  EXPECT_EQ(drawing.getPixel32(1, 10), 0u);
  EXPECT_EQ(drawing.getPixel32(18, 10), 0u);
  EXPECT_TRUE(colorNear(drawing.getPixel32(3, 10), 0xffe8412c, 40));
  EXPECT_TRUE(colorNear(drawing.getPixel32(16, 10), 0xffe8412c, 40));
  // Inside the ball's bounding square but outside its circle, so a filled square would fail here.
  EXPECT_EQ(drawing.getPixel32(2, 2), 0u);
}

TEST(DrawIntoBitmap, OwnTransformAndLookAreLeftOutChildrenKeepTheirs) {
  auto clip = std::make_shared<Sprite>();
  auto diffuse = test::rectShape(0xd0d0d0, 0, 0, 4, 4);
  diffuse->setColorTransform(ColorTransform::tint(0x3fb34f));
  clip->addChild(diffuse);
  // Each of these would show if it were applied: x = 100 moves the square off the 4 pixel bitmap,
  // and the alpha and red tint change its colour.
  clip->setX(100);
  clip->setAlpha(0.2);
  clip->setColorTransform(ColorTransform::tint(0xff0000));
  Renderer renderer;
  BitmapData drawing(4, 4, true, 0);
  renderer.draw(*clip, drawing);
  EXPECT_TRUE(colorNear(drawing.getPixel32(2, 2), 0xff3fb34f));
}

TEST(DrawIntoBitmap, SnapshotIsTheBoundsAtTheScale) {
  Renderer renderer;
  auto shape = test::rectShape(0x000000, -10, -6, 20, 12);
  auto half = renderer.snapshot(*shape, 0.5);
  EXPECT_EQ(half->width(), 10);
  EXPECT_EQ(half->height(), 6);
  // The shape starts at (-10, -6), so a filled first pixel proves that its corner was moved to the
  // origin.
  EXPECT_TRUE(colorNear(half->getPixel32(0, 0), 0xff000000));
  // The margin is added on both sides: 20 + 2 x 2 = 24.
  auto margin = renderer.snapshot(*shape, 1, 2);
  EXPECT_EQ(margin->width(), 24);
  EXPECT_EQ(margin->getPixel32(1, 1), 0u);
}

std::shared_ptr<BitmapData> redSquare() { return std::make_shared<BitmapData>(2, 2, true, 0xffff0000); }

TEST(BitmapRender, SnappingAndSmoothingDecideWherePixelsLand) {
  struct Case {
    const char* what;
    PixelSnapping snapping;
    bool smoothing;
    double x, scale;
    int fullFrom, fullTo;  // columns fully red
    bool partialEdge;      // column 0 half covered
  };
  // Unsnapped at 0.4, the two columns span 0.4 to 2.4: column 0 is partly covered and only column
  // 1 is full. Snapped, 0.4 becomes 0 and 1.4 becomes 1.
  const Case cases[] = {
      {"snapped to a whole pixel", PixelSnapping::Always, true, 0.4, 1, 0, 1, false},
      {"sub-pixel, smoothed", PixelSnapping::Never, true, 0.4, 1, 1, 1, true},
      {"auto snaps an unscaled bitmap", PixelSnapping::Auto, true, 1.4, 1, 1, 2, false},
      {"auto leaves a scaled bitmap unsnapped", PixelSnapping::Auto, true, 0.4, 1.01, 1, 1, true},
  };
  for (const auto& c : cases) {
    Bitmap bitmap(redSquare(), c.snapping, c.smoothing);
    bitmap.setX(c.x);
    bitmap.setScale(c.scale);
    auto out = test::renderPlaced(bitmap, 4, 2);
    for (int x = c.fullFrom; x <= c.fullTo; ++x)
      EXPECT_TRUE(colorNear(out->pixel(x, 0), 0xffff0000, 3)) << c.what;
    int edge = test::alphaOf(out->pixel(0, 0));
    if (c.partialEdge) {
      // 0.6 x 255 is 153, and the limits leave room on both sides for the filter's rounding.
      EXPECT_GT(edge, 120) << c.what;  // 0.6 of the pixel covered
      EXPECT_LT(edge, 190) << c.what;
    } else {
      EXPECT_TRUE(c.fullFrom == 0 || edge == 0) << c.what;
    }
  }
}

TEST(BitmapRender, ScaledDownBallBitmapKeepsItsCentreOnTheParentsOrigin) {
  // The sub-pixel ball picture: scale 0.99, placed at minus half its shown width.
  auto data = std::make_shared<BitmapData>(20, 20, true, 0xff2f7ce0);
  auto parent = std::make_shared<Sprite>();
  auto bitmap = std::make_shared<Bitmap>(data, PixelSnapping::Never, true);
  // Must precede the two lines below, as width() and height() include the scale: 20 x 0.99 = 19.8,
  // which gives an offset of -9.9.
  bitmap->setScale(0.99);
  bitmap->setX(-bitmap->width() / 2);
  bitmap->setY(-bitmap->height() / 2);
  parent->addChild(bitmap);
  parent->setX(15.3);
  parent->setY(15.3);
  auto out = test::renderPlaced(*parent, 30, 30);
  EXPECT_TRUE(colorNear(out->pixel(15, 15), 0xff2f7ce0));
  // 19.8 pixels wide around 15.3: the left edge at 5.4, the right at 25.2.
  EXPECT_EQ(out->pixel(4, 15), 0u);
  // Column 5 is covered from 5.4 to 6, about 0.6 of it.
  EXPECT_GT(test::alphaOf(out->pixel(5, 15)), 80);
  EXPECT_EQ(out->pixel(26, 15), 0u);
}

TEST(BitmapRender, TintedBitmapAndWrittenPixelsShow) {
  auto data = std::make_shared<BitmapData>(2, 2, true, 0xffffffff);
  Bitmap bitmap(data);
  Renderer renderer;
  RenderSurface out(2, 2);
  renderer.drawPlaced(bitmap, out, Matrix());
  EXPECT_TRUE(colorNear(out.pixel(0, 0), 0xffffffff));
  // Written after a first draw, so the second has to pick up the change and not repeat the earlier
  // picture.
  data->setPixel32(0, 0, 0xff00ff00);
  bitmap.setColorTransform(ColorTransform::tint(0x0000ff, 0.5));
  out.clear();
  renderer.drawPlaced(bitmap, out, Matrix());
  // Half the pixel's colour plus half the blue: green ff falls to 80 and blue rises to 80. White
  // keeps its full blue and drops to 80 in red and green.
  EXPECT_TRUE(colorNear(out.pixel(0, 0), 0xff008080));
  EXPECT_TRUE(colorNear(out.pixel(1, 1), 0xff8080ff));
}

}  // namespace
}  // namespace rt
