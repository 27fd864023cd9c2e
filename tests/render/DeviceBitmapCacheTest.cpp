// Bitmaps kept as pictures at the output's scale: drawn again by a copy onto whole pixels, they
// give the pixels of the first drawing and, within a hair, of the direct drawing at the exact
// place; a place shows the same pixels whatever was drawn before; they follow changes of pixels,
// scale and tint, and leave turned bitmaps to the direct drawing.
#include <cairo.h>

#include <cmath>
#include <functional>
#include <string>

#include "platform/display/Bitmap.hpp"
#include "platform/display/Stage.hpp"
#include "platform/display/render/DeviceBitmapCache.hpp"
#include "render/RenderFixtures.hpp"

namespace rt {
namespace {

using test::colorNear;

constexpr std::uint32_t BACKGROUND = 0xff1b2a44;

// A ball as the ball cache draws one: a shaded disc with a highlight, 2 pixels of clear margin.
std::shared_ptr<BitmapData> ballDrawing(std::uint32_t rgb = 0xe8412c) {
  Renderer::install();
  auto ball = std::make_shared<Sprite>();
  ball->graphics().beginFill(rgb);
  ball->graphics().drawCircle(0, 0, 16);
  ball->graphics().beginFill(0xffffff, 0.6);
  ball->graphics().drawCircle(-5, -6, 5);
  auto data = std::make_shared<BitmapData>(36, 36, true, 0);
  data->draw(*ball, Matrix::translation(18, 18));
  return data;
}

// A ball picture placed as the board places one: scale 0.99 (or 1 when snapped), centred on a
// parent standing at (x, y) under an output scale.
struct Placement {
  double x = 20.37, y = 21.61;
  double sx = 1, sy = 1;  // the output's scale over the design stage
  double rotation = 0;
  PixelSnapping snapping = PixelSnapping::Never;
  double alpha = 1;
  bool tinted = false;
};

std::shared_ptr<Sprite> placed(const std::shared_ptr<BitmapData>& data, const Placement& p) {
  auto bitmap = std::make_shared<Bitmap>(data, p.snapping, true);
  const double shown = p.snapping == PixelSnapping::Never ? 0.99 : 1.0;
  bitmap->setScale(shown);
  bitmap->setX(-data->width() * shown / 2);
  bitmap->setY(-data->width() * shown / 2);
  bitmap->setAlpha(p.alpha);
  if (p.tinted) bitmap->setColorTransform(ColorTransform::tint(0x2f7ce0, 0.5));
  auto view = std::make_shared<Sprite>();
  view->addChild(bitmap);
  view->setX(p.x);
  view->setY(p.y);
  view->setRotation(p.rotation);
  auto output = std::make_shared<Sprite>();
  output->addChild(view);
  output->setScaleX(p.sx);
  output->setScaleY(p.sy);
  return output;
}

std::unique_ptr<RenderSurface> drawWith(Renderer& renderer, const DisplayObject& o, int size = 90) {
  auto out = std::make_unique<RenderSurface>(size, size);
  out->clear(BACKGROUND);
  renderer.drawPlaced(o, *out, Matrix());
  return out;
}

// The largest channel difference of two pictures of one size.
int largestDifference(const RenderSurface& a, const RenderSurface& b) {
  int most = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      for (int shift : {24, 16, 8, 0})
        most = std::max(most, std::abs(static_cast<int>((a.pixel(x, y) >> shift) & 0xff) -
                                       static_cast<int>((b.pixel(x, y) >> shift) & 0xff)));
  return most;
}

TEST(DeviceBitmapCache, KeptPictureGivesThePixelsOfTheDirectDrawing) {
  struct Case {
    const char* what;
    Placement p;
    std::size_t kept;  // pictures held after three drawings
  };
  auto with = [](auto change) {
    Placement p;
    change(p);
    return p;
  };
  const Case cases[] = {
      {"sub-pixel ball at the design size", Placement{}, 1},
      {"on a phone-sized output", with([](Placement& p) { p.sx = 1080.0 / 584, p.sy = 1577.0 / 853; }), 1},
      {"snapped ice, scaled by the output",
       with([](Placement& p) { p.sx = p.sy = 1.849, p.snapping = PixelSnapping::Always; }), 1},
      {"fading", with([](Placement& p) { p.alpha = 0.45; }), 1},
      {"tinted", with([](Placement& p) { p.tinted = true; }), 1},
      {"mirrored", with([](Placement& p) { p.sx = -1.3, p.x = -50.2; }), 1},
      {"turned: drawn directly", with([](Placement& p) { p.rotation = 30; }), 0},
      {"snapped at scale 1: cairo's own copy", with([](Placement& p) { p.snapping = PixelSnapping::Always; }),
       0},
  };
  auto data = ballDrawing();
  for (const auto& c : cases) {
    auto scene = placed(data, c.p);
    Renderer fresh;
    auto direct = drawWith(fresh, *scene);
    Renderer renderer;
    drawWith(renderer, *scene);  // seen once: drawn as its picture will be
    drawWith(renderer, *scene);  // seen again: the picture is made
    auto copied = drawWith(renderer, *scene);
    EXPECT_EQ(renderer.keptBitmapPictures(), c.kept) << c.what;
    EXPECT_LE(largestDifference(*copied, *direct), 1) << c.what;
    EXPECT_NE(copied->pixel(45, 45) & 0xffffff, 0u) << c.what;
  }
}

TEST(DeviceBitmapCache, ClearBorderFillsWholePixelsWithTheSamePixels) {
  // The ball's transparent margin gives the padded filter nothing to smear, so filling the whole
  // pixels around it draws what the outlined rectangle draws.
  auto data = ballDrawing();
  ASSERT_TRUE(DeviceBitmapCache::hasClearBorder(*data));
  EXPECT_FALSE(DeviceBitmapCache::hasClearBorder(BitmapData(4, 4, true, 0xff000000)));
  cairo_surface_t* source =
      cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(data->data()), CAIRO_FORMAT_ARGB32,
                                          data->width(), data->height(), data->strideBytes());
  const Matrix placements[] = {Matrix(0.99, 0, 0, 0.99, 20.37, 21.61), Matrix(1.83, 0, 0, 1.8304, 3.2, 9.87),
                               Matrix(1.849, 0, 0, 1.8488, 4, 7), Matrix(-1.3, 0, 0, 1, 70.2, 3.5)};
  for (const Matrix& m : placements) {
    for (double opacity : {1.0, 0.45}) {
      RenderSurface outlined(90, 90), filled(90, 90);
      for (auto* out : {&outlined, &filled}) {
        out->clear(BACKGROUND);
        cairo_t* cr = cairo_create(out->cairoSurface());
        DeviceBitmapCache::paint(cr, source, data->width(), data->height(), m, CAIRO_FILTER_BILINEAR, opacity,
                                 out == &filled);
        cairo_destroy(cr);
        cairo_surface_flush(out->cairoSurface());
      }
      EXPECT_LE(largestDifference(filled, outlined), 1) << m.a << " " << m.tx << " " << opacity;
    }
  }
  cairo_surface_destroy(source);
}

TEST(DeviceBitmapCache, PictureIsWithinAHairOfTheExactDrawing) {
  // The picture stands for every offset within its 128th of a pixel: next to cairo's drawing at
  // the exact offset, the ball's sharp rim moved by at most 1/256 of a pixel, which the filter's
  // weights (in 128ths) show as a few levels at most.
  auto data = ballDrawing();
  cairo_surface_t* source =
      cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(data->data()), CAIRO_FORMAT_ARGB32,
                                          data->width(), data->height(), data->strideBytes());
  struct Case {
    double x, y, sx, sy;
  };
  const Case cases[] = {{20.37, 21.61, 1, 1},
                        {20.001, 21.999, 1, 1},
                        {20.5, 21.0039, 1, 1},
                        {20.37, 21.61, 1.849, 1.849},
                        {40.996, 3.2, 1080.0 / 584, 1577.0 / 853}};
  for (const auto& c : cases) {
    Placement p;
    p.x = c.x, p.y = c.y, p.sx = c.sx, p.sy = c.sy;
    auto scene = placed(data, p);
    Renderer renderer;
    drawWith(renderer, *scene);
    auto kept = drawWith(renderer, *scene);
    ASSERT_EQ(renderer.keptBitmapPictures(), 1u);
    RenderSurface exact(90, 90);
    exact.clear(BACKGROUND);
    cairo_t* cr = cairo_create(exact.cairoSurface());
    const auto& bitmap = *static_cast<const Sprite&>(*scene->getChildAt(0)).getChildAt(0);
    DeviceBitmapCache::paint(cr, source, data->width(), data->height(), bitmap.concatenatedMatrix(),
                             CAIRO_FILTER_BILINEAR, 1);
    cairo_destroy(cr);
    cairo_surface_mark_dirty(exact.cairoSurface());
    EXPECT_LE(largestDifference(*kept, exact), 3) << c.x << ", " << c.y << " at " << c.sx;
  }
  cairo_surface_destroy(source);
}

TEST(DeviceBitmapCache, APlaceShowsTheSamePixelsWhateverCameBefore) {
  // A ball that crept by a thousandth of a pixel, or came from elsewhere, shows at its place what
  // a renderer that never drew it before shows there.
  auto data = ballDrawing();
  const double before[] = {20.1001, 20.1074, 20.6, 25.3};
  for (double x : before) {
    Renderer renderer;
    Placement p;
    p.x = x;
    drawWith(renderer, *placed(data, p));
    drawWith(renderer, *placed(data, p));
    p.x = 20.1003;
    auto scene = placed(data, p);
    Renderer fresh;
    EXPECT_EQ(largestDifference(*drawWith(renderer, *scene), *drawWith(fresh, *scene)), 0) << x;
  }
}

TEST(DeviceBitmapCache, SubPixelPlacesKeepTheirOwnPictures) {
  // Balls a third of a pixel apart look different, each with a picture of its own; a ball that
  // crept by a thousandth of a pixel shares the picture of the first.
  auto data = ballDrawing();
  Renderer renderer;
  std::size_t expected[] = {1, 2, 3, 3};
  double xs[] = {20.1, 20.43, 20.76, 20.101};
  for (int i = 0; i < 4; ++i) {
    Placement p;
    p.x = xs[i];
    auto scene = placed(data, p);
    drawWith(renderer, *scene);
    drawWith(renderer, *scene);
    EXPECT_EQ(renderer.keptBitmapPictures(), expected[i]) << xs[i];
  }
  Placement left, right;
  right.x = left.x + 0.5;
  Renderer fresh;
  EXPECT_GT(
      largestDifference(*drawWith(renderer, *placed(data, left)), *drawWith(fresh, *placed(data, right))),
      40);
}

TEST(DeviceBitmapCache, ChangesAfterThePictureIsKeptShow) {
  struct Case {
    const char* what;
    std::function<void(BitmapData&, Placement&)> change;
  };
  const Case cases[] = {
      {"pixels written", [](BitmapData& d, Placement&) { d.fillRect(Rect(10, 10, 12, 12), 0xff3fb34f); }},
      {"another scale", [](BitmapData&, Placement& p) { p.sx = p.sy = 1.5; }},
      {"another tint", [](BitmapData&, Placement& p) { p.tinted = true; }},
  };
  for (const auto& c : cases) {
    auto data = ballDrawing();
    Placement p;
    Renderer renderer;
    drawWith(renderer, *placed(data, p));
    auto before = drawWith(renderer, *placed(data, p));
    ASSERT_EQ(renderer.keptBitmapPictures(), 1u) << c.what;
    c.change(*data, p);
    auto scene = placed(data, p);
    Renderer fresh;
    auto direct = drawWith(fresh, *scene);
    EXPECT_GT(largestDifference(*before, *direct), 40) << c.what;
    for (int i = 0; i < 3; ++i)
      EXPECT_LE(largestDifference(*drawWith(renderer, *scene), *direct), 1) << c.what;
  }
}

TEST(DeviceBitmapCache, TurnedBitmapStillTurns) {
  // Red on the left, blue on the right; a quarter turn clockwise puts red on top.
  auto data = std::make_shared<BitmapData>(20, 20, true, 0xff2f7ce0);
  data->fillRect(Rect(0, 0, 10, 20), 0xffe8412c);
  Bitmap bitmap(data, PixelSnapping::Never, true);
  bitmap.setScale(1.25);
  bitmap.setRotation(90);
  bitmap.setX(30.4);
  bitmap.setY(5.3);
  Renderer renderer;
  for (int i = 0; i < 3; ++i) {
    auto out = drawWith(renderer, bitmap, 40);
    EXPECT_TRUE(colorNear(out->pixel(18, 10), 0xffe8412c, 3)) << i;
    EXPECT_TRUE(colorNear(out->pixel(18, 24), 0xff2f7ce0, 3)) << i;
  }
  EXPECT_EQ(renderer.keptBitmapPictures(), 0u);
}

TEST(DeviceBitmapCache, PicturesUnusedForSomeFramesAreLetGo) {
  auto stage = Stage::create();
  auto data = ballDrawing();
  auto scene = placed(data, Placement{});
  stage->addChild(scene);
  RenderSurface out(584, 853);
  Renderer renderer;
  renderer.setAutoCache(false);
  for (int i = 0; i < 3; ++i) renderer.renderStage(*stage, out);
  EXPECT_EQ(renderer.keptBitmapPictures(), 1u);
  stage->removeChild(scene);
  for (int i = 0; i < 80; ++i) renderer.renderStage(*stage, out);
  EXPECT_EQ(renderer.keptBitmapPictures(), 0u);
}

}  // namespace
}  // namespace rt
