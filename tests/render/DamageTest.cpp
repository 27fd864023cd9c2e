// Frames drawn by their changes: which rectangles a change makes the renderer redraw, and that the
// surface drawn frame after frame shows what a whole drawing shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "RenderFixtures.hpp"
#include "platform/display/Bitmap.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/Stage.hpp"
#include "platform/display/TextField.hpp"

namespace rt::test {
namespace {

// A small stage, drawn 1:1: a square, a circle in a holder, a text, a bitmap, a masked panel
// whose mask lives in the holder, and a two-frame clip whose square steps right.
struct Scene {
  std::shared_ptr<Stage> stage = Stage::create(120, 120);
  std::shared_ptr<Shape> box = rectShape(0xd03030, 10, 10, 20, 20);
  std::shared_ptr<Sprite> holder = std::make_shared<Sprite>();
  std::shared_ptr<Shape> circle = circleShape(0x3050d0, 80, 20, 8);
  std::shared_ptr<TextField> text = std::make_shared<TextField>(60, 20);
  std::shared_ptr<BitmapData> pixels = std::make_shared<BitmapData>(8, 8, true, 0xff30a030);
  // The bitmap is built from pixels, so pixels must be declared before it: members are initialised
  // in the order of their declaration. The tests change pixels and expect the bitmap on the stage
  // to follow.
  std::shared_ptr<Bitmap> bitmap = std::make_shared<Bitmap>(pixels);
  std::shared_ptr<Sprite> panel = std::make_shared<Sprite>();
  std::shared_ptr<Shape> maskShape = rectShape(0xffffff, 60, 40, 20, 20);
  std::shared_ptr<Timeline> timeline = std::make_shared<Timeline>();
  std::shared_ptr<MovieClip> clip;

  Scene() {
    Renderer::install();
    stage->setScreenSize(120, 120);
    stage->addChild(box);
    holder->addChild(circle);
    // The mask hangs in holder while the object it masks stands directly on the stage. Moving the
    // holder therefore also changes what the panel shows, without touching the panel.
    holder->addChild(maskShape);
    stage->addChild(holder);
    text->setText("Hi");
    text->setX(10);
    text->setY(60);
    stage->addChild(text);
    bitmap->setX(90);
    bitmap->setY(90);
    stage->addChild(bitmap);
    // The panel's square spans columns 60 to 99, but the mask lets only 60 to 79 through. The
    // hidden half gives the mask cases something new to uncover.
    panel->addChild(rectShape(0xe0c020, 60, 40, 40, 20));
    panel->setMask(maskShape);
    stage->addChild(panel);
    // Two keyframes of one drawing: the same square, 30 px further right on frame 2.
    static const int drawing = 0;
    TimelineLayer layer;
    for (int frame : {1, 2}) {
      Keyframe key;
      key.frame = frame;
      TimelineObject square;
      square.kind = TimelineObject::Kind::Drawing;
      // Both keyframes give the same address as their drawing's identity. It points to a static,
      // so it outlives this constructor and stays the same for each Scene.
      square.drawingId = &drawing;
      square.create = [] { return rectShape(0x202020, 0, 0, 10, 10); };
      square.look.x = frame == 1 ? 10 : 40;
      square.look.y = 100;
      key.objects.push_back(square);
      layer.keyframes.push_back(key);
    }
    timeline->layers.push_back(layer);
    timeline->totalFrames = 2;
    // The clip is made only here, not beside its declaration, because the timeline must first have
    // its layer and its frame count.
    clip = std::make_shared<MovieClip>(timeline);
    // The clip is stopped on frame 1, so it steps only when a test asks for it; advancing the
    // stage leaves its square at x = 10.
    clip->gotoAndStop(1);
    stage->addChild(clip);
  }
};

// Rectangles are half open: one at x = 10 with width 20 covers columns 10 to 29. The rectangles in
// Change follow the same rule.
bool covers(const std::vector<DamageRect>& damage, int x, int y) {
  return std::any_of(damage.begin(), damage.end(), [&](const DamageRect& r) {
    return x >= r.x && y >= r.y && x < r.x + r.width && y < r.y + r.height;
  });
}

// Every pixel of the rectangle (x0, y0)-(x1, y1) is redrawn.
::testing::AssertionResult coversArea(const std::vector<DamageRect>& damage, int x0, int y0, int x1, int y1) {
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (!covers(damage, x, y))
        return ::testing::AssertionFailure() << "(" << x << ", " << y << ") is not redrawn";
  return ::testing::AssertionSuccess();
}

// Areas are simply added up, so pixels shared by two rectangles count twice. The sum is an upper
// bound of what is redrawn, which suits a test against a limit.
int damagedPixels(const std::vector<DamageRect>& damage) {
  int n = 0;
  for (const auto& r : damage) n += r.width * r.height;
  return n;
}

// The rectangle takes in the old place and the new one, since the old pixels must be cleared and
// the new ones drawn. It is a lower bound; the test sets the upper one separately.
struct Change {
  const char* what;
  std::function<void(Scene&)> apply;
  int x0, y0, x1, y1;  // must be redrawn
};

class DamageOf : public ::testing::TestWithParam<Change> {};

TEST_P(DamageOf, CoversWhatChangedAndLittleElse) {
  Scene scene;
  RenderSurface surface(120, 120);
  Renderer renderer;
  // A renderer that has drawn nothing yet has no earlier frame to compare with. This first call
  // gives it one, so that the next call reports the change alone.
  const auto& first = renderer.renderStageChanges(*scene.stage, surface);
  ASSERT_EQ(first.size(), 1u) << "the first frame is drawn whole";
  EXPECT_EQ(first[0], (DamageRect{0, 0, 120, 120}));

  const Change& change = GetParam();
  change.apply(scene);
  const auto& damage = renderer.renderStageChanges(*scene.stage, surface);
  EXPECT_TRUE(coversArea(damage, change.x0, change.y0, change.x1, change.y1));
  // Covering the change is not enough, as redrawing everything would do that too. The limit of a
  // third, 4800 of 14400 pixels, rules this out.
  EXPECT_LT(damagedPixels(damage), 120 * 120 / 3) << "a small change redraws a small part";

  // What the surface shows is what a whole drawing shows.
  RenderSurface whole(120, 120);
  // The comparison uses a new renderer, which has no earlier frames or kept pictures that could
  // carry over the same mistake.
  Renderer().renderStage(*scene.stage, whole);
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 120; ++x)
      ASSERT_TRUE(colorNear(surface.pixel(x, y), whole.pixel(x, y), 1)) << x << ", " << y;
}

// The rectangles follow from the scene. "moved" shifts the box from columns 10-29 to 50-69, and
// the area asked for includes the gap between. "parent moved" takes the circle's lower edge from
// 28 to 33. "clip frame" joins the square's places at 10 and 40. "mask moved elsewhere" shifts the
// mask from 60-79 to 80-99, so the panel loses one half and shows the other. "order" changes no
// position, yet the box's area must be redrawn.
INSTANTIATE_TEST_SUITE_P(
    Changes, DamageOf,
    ::testing::Values(
        Change{"moved", [](Scene& s) { s.box->setX(40); }, 10, 10, 70, 30},
        Change{"faded", [](Scene& s) { s.box->setAlpha(0.5); }, 10, 10, 30, 30},
        Change{"tinted", [](Scene& s) { s.box->setColorTransform(ColorTransform::tint(0x00ff00, 1)); }, 10,
               10, 30, 30},
        Change{"hidden", [](Scene& s) { s.circle->setVisible(false); }, 72, 12, 88, 28},
        Change{"child removed", [](Scene& s) { s.holder->removeChild(s.circle); }, 72, 12, 88, 28},
        Change{"child added", [](Scene& s) { s.holder->addChild(circleShape(0x30d050, 40, 80, 6)); }, 34, 74,
               46, 86},
        Change{"parent moved", [](Scene& s) { s.holder->setY(5); }, 72, 12, 88, 33},
        Change{"drawing redrawn", [](Scene& s) { s.circle->graphics().drawCircle(80, 34, 4); }, 76, 30, 84,
               38},
        Change{"clip frame", [](Scene& s) { s.clip->nextFrame(); }, 10, 100, 50, 110},
        Change{"text", [](Scene& s) { s.text->setText("Hello there"); }, 10, 60, 70, 80},
        Change{"bitmap pixels", [](Scene& s) { s.pixels->setPixel32(3, 3, 0xffffffff); }, 93, 93, 94, 94},
        Change{"pixels written directly",
               [](Scene& s) {
                 // This write goes straight into the pixel memory, past setPixel32, so markChanged
                 // has to follow it to announce the change. Index 0 is the top left pixel, which
                 // the bitmap's position puts at (90, 90).
                 s.pixels->data()[0] = 0xff000000;
                 s.pixels->markChanged();
               },
               90, 90, 91, 91},
        Change{"mask moved elsewhere", [](Scene& s) { s.maskShape->setX(20); }, 60, 40, 100, 60},
        Change{"mask taken away", [](Scene& s) { s.panel->setMask(nullptr); }, 60, 40, 100, 60},
        Change{"order", [](Scene& s) { s.stage->setChildIndex(s.box, s.stage->numChildren() - 1); }, 10, 10,
               30, 30}),
    [](const auto& info) {
      // GoogleTest accepts only letters, digits and underscores in these names, and they must be
      // unique within the suite. The text of each case must therefore stay distinct once its
      // spaces are replaced.
      std::string name = info.param.what;
      std::replace(name.begin(), name.end(), ' ', '_');
      return name;
    });

TEST(Damage, NothingChangedDrawsNothing) {
  Scene scene;
  RenderSurface surface(120, 120);
  Renderer renderer;
  renderer.renderStageChanges(*scene.stage, surface);
  EXPECT_TRUE(renderer.renderStageChanges(*scene.stage, surface).empty());
  // Setting what already stands changes nothing; a stopped clip stepping does not either.
  scene.box->setX(0);
  // These setters are called with the values already in place: the box's square is drawn at 10
  // inside the shape, so the shape's own x is still 0. A setter that marked a change on every call
  // would fail here.
  scene.box->setAlpha(1);
  scene.text->setText("Hi");
  scene.stage->advanceFrame();
  EXPECT_TRUE(renderer.renderStageChanges(*scene.stage, surface).empty());
}

TEST(Damage, ANewSurfaceASizeOrInvalidateRedrawsWhole) {
  Scene scene;
  Renderer renderer;
  auto surface = std::make_unique<RenderSurface>(120, 120);
  renderer.renderStageChanges(*scene.stage, *surface);
  // A new surface, even where the old one lay in memory.
  surface = std::make_unique<RenderSurface>(120, 120);
  // Nothing in the tree has changed, but the new surface holds none of the earlier pixels, so
  // redrawing only the changes would leave it empty.
  EXPECT_EQ(damagedPixels(renderer.renderStageChanges(*scene.stage, *surface)), 120 * 120);
  renderer.invalidate();
  EXPECT_EQ(damagedPixels(renderer.renderStageChanges(*scene.stage, *surface)), 120 * 120);
  RenderSurface larger(240, 240);
  // The stage's screen size is changed along with the surface, so that the stage fills all 240 by
  // 240 pixels. The empty result after it shows that the whole redraw happens once and then
  // changes are followed again.
  scene.stage->setScreenSize(240, 240);
  EXPECT_EQ(damagedPixels(renderer.renderStageChanges(*scene.stage, larger)), 240 * 240);
  EXPECT_TRUE(renderer.renderStageChanges(*scene.stage, larger).empty());
}

TEST(Damage, ChangesFarApartStayApart) {
  Scene scene;
  RenderSurface surface(120, 120);
  Renderer renderer;
  renderer.renderStageChanges(*scene.stage, surface);
  scene.box->setAlpha(0.5);
  scene.pixels->setPixel32(3, 3, 0xffffffff);
  const auto& damage = renderer.renderStageChanges(*scene.stage, surface);
  // The changes are the box at 10 to 30 and a single pixel at (93, 93). One rectangle around both
  // would run from 10 to 94 and take in (60, 60), redrawing thousands of pixels for nothing.
  EXPECT_EQ(damage.size(), 2u);
  EXPECT_FALSE(covers(damage, 60, 60)) << "the space between two small changes is left alone";
}

TEST(Damage, KeptPicturesFollowTheirChanges) {
  // A still subtree of a few drawings is kept as a picture; a change inside it shows at once.
  Scene scene;
  auto decor = std::make_shared<Sprite>();
  auto dot = circleShape(0x3050d0, 20, 45, 5);
  decor->addChild(dot);
  decor->addChild(circleShape(0x30d0d0, 35, 45, 5));
  decor->addChild(circleShape(0xd030d0, 50, 45, 5));
  scene.stage->addChild(decor);
  RenderSurface surface(120, 120);
  Renderer renderer;
  for (int i = 0; i < 4; ++i) {
    // The box's square is drawn at 10 inside the shape, so in the first round it stands at columns
    // 20 to 39 and rows 40 to 59, across the dots in rows 40 to 49. The still decor must be drawn
    // again there each time, and each frame has a change.
    scene.box->setX(10 + i);  // the box moves every frame, over the decor's rows
    scene.box->setY(30 + i);
    renderer.renderStageChanges(*scene.stage, surface);
  }
  EXPECT_GE(renderer.keptSubtrees(), 1u);
  // The count is taken before the dot changes, so that the later comparison sees only pictures
  // made after it.
  const auto redraws = renderer.cacheRedraws();
  // The dot keeps its place and size and changes only its colour, so the kept picture cannot be
  // judged by its bounds.
  dot->graphics().clear();
  dot->graphics().beginFill(0x30d050);
  dot->graphics().drawCircle(20, 45, 5);
  renderer.renderStageChanges(*scene.stage, surface);
  EXPECT_TRUE(colorNear(surface.pixel(20, 45), 0xff30d050, 1));
  // Still again for a while, it is kept again, as it looks now.
  for (int i = 0; i < 3; ++i) {
    scene.box->setX(20 + i);
    renderer.renderStageChanges(*scene.stage, surface);
  }
  // A higher count shows that a picture was made again. The pixel check alone would also pass if
  // the decor were simply drawn directly each frame.
  EXPECT_GT(renderer.cacheRedraws(), redraws);
  EXPECT_TRUE(colorNear(surface.pixel(20, 45), 0xff30d050, 1));
}

}  // namespace
}  // namespace rt::test
