// Groups, masks and cached subtrees: what is composited once, what is clipped, what is reused.
#include "platform/display/Stage.hpp"
#include "render/RenderFixtures.hpp"

namespace rt {
namespace {

using test::colorNear;

// Columns 3 to 5 lie under both squares. Half red over white is 0xffff8080; fading the squares one
// by one would give about 0xffff4040 in the overlap, so the alpha has to apply to the finished
// group.
TEST(GroupAlpha, ContainerAtHalfAlphaCompositesOnceNotPerChild) {
  auto group = std::make_shared<Sprite>();
  group->addChild(test::rectShape(0xff0000, 0, 0, 6, 4));
  group->addChild(test::rectShape(0xff0000, 3, 0, 6, 4));
  group->setAlpha(0.5);
  auto out = test::renderPlaced(*group, 10, 4, 0xffffffff);
  std::uint32_t single = out->pixel(1, 2), overlap = out->pixel(4, 2);
  EXPECT_TRUE(colorNear(single, 0xffff8080));
  EXPECT_TRUE(colorNear(overlap, single));
}

TEST(GroupAlpha, ShapeAtHalfAlphaDoesNotShowItsFillThroughItsStroke) {
  auto shape = std::make_shared<Shape>();
  shape->graphics().beginFill(0xff0000);
  // A stroke 4 wide is centred on the outline, so along the top edge at y = 4 it covers rows 2 to
  // 5 while the fill starts at row 4. Row 5 therefore has both. Fading fill and stroke separately
  // would let red through and give about 0xff8040c0.
  shape->graphics().lineStyle(4, 0x0000ff);
  shape->graphics().drawRect(4, 4, 12, 12);
  shape->setAlpha(0.5);
  auto out = test::renderPlaced(*shape, 20, 20, 0xffffffff);
  // On the outline's inner half the stroke lies over the fill: only the blue shows, at half.
  EXPECT_TRUE(colorNear(out->pixel(10, 5), 0xff8080ff));
}

TEST(GroupAlpha, HiddenAndTransparentObjectsDrawNothing) {
  auto hidden = test::rectShape(0xff0000, 0, 0, 4, 4);
  hidden->setVisible(false);
  auto clear = test::rectShape(0xff0000, 0, 0, 4, 4);
  clear->setAlpha(0);
  auto squashed = test::rectShape(0xff0000, 0, 0, 4, 4);
  // A scale of 0 leaves the square no width and its matrix no inverse, so the object has to be
  // skipped without upsetting what is drawn next.
  squashed->setScaleX(0);
  for (auto& o : {hidden, clear, squashed}) {
    auto scene = std::make_shared<Sprite>();
    // The object under test goes in first, so the green square also shows that skipping it does
    // not end the walk over the children.
    scene->addChild(o);
    scene->addChild(test::rectShape(0x00ff00, 3, 3, 1, 1));
    auto out = test::renderPlaced(*scene, 4, 4);
    EXPECT_EQ(out->pixel(1, 1), 0u);
    EXPECT_TRUE(colorNear(out->pixel(3, 3), 0xff00ff00)) << "drawing goes on after a skipped object";
  }
}

// Here the mask is a child of the very object it masks. Its red must not appear at (10, 10), where
// the content's blue shows; the other two points are inside the content but outside the mask's 5
// to 15 range.
TEST(Mask, OnlyTheMaskedAreaShowsAndTheMaskIsNotDrawn) {
  auto content = std::make_shared<Sprite>();
  content->addChild(test::rectShape(0x0000ff, 0, 0, 20, 20));
  auto mask = test::rectShape(0xff0000, 5, 5, 10, 10);
  content->addChild(mask);
  content->setMask(mask);
  auto out = test::renderPlaced(*content, 20, 20);
  EXPECT_TRUE(colorNear(out->pixel(10, 10), 0xff0000ff));
  EXPECT_EQ(out->pixel(2, 2), 0u);
  EXPECT_EQ(out->pixel(17, 10), 0u);
}

TEST(Mask, SiblingMaskClipsInItsOwnPlace) {
  auto scene = std::make_shared<Sprite>();
  auto content = test::rectShape(0x0000ff, 0, 0, 20, 20);
  // Content and mask are shifted by different amounts. The circle is placed by its own position,
  // so it spans columns 10 to 18 and rows 6 to 14 of the scene; adding the content's shift of 4
  // would put its centre at 18 instead of 14.
  content->setX(4);
  auto mask = test::circleShape(0xffffff, 0, 0, 4);
  mask->setX(14);
  mask->setY(10);
  scene->addChild(content);
  scene->addChild(mask);
  content->setMask(mask);
  auto out = test::renderPlaced(*scene, 24, 20);
  EXPECT_TRUE(colorNear(out->pixel(14, 10), 0xff0000ff));
  EXPECT_EQ(out->pixel(8, 10), 0u);
  EXPECT_EQ(out->pixel(14, 2), 0u);
}

// A plain rectangle mask is applied as a clip; other masks go through coverage. Both must give
// the same picture, edges included.
TEST(Mask, RectangleClipMatchesTheGeneralMaskAndOtherMasksStillWork) {
  // The mask is a child of the content, so its rotation turns it about the content's origin and
  // the result is read in the same 24 by 24 frame for each kind of mask.
  auto render = [](const std::shared_ptr<Shape>& mask, double rotation) {
    auto content = std::make_shared<Sprite>();
    content->addChild(test::rectShape(0x0000ff, 0, 0, 24, 24));
    mask->setRotation(rotation);
    content->addChild(mask);
    content->setMask(mask);
    return test::renderPlaced(*content, 24, 24);
  };
  // The edges at 5.5 and 15.5 cut pixels 5 and 15 in half. That makes the comparison cover partly
  // covered edge pixels, where a clip and a coverage mask could most easily round differently.
  auto plain = render(test::rectShape(0xffffff, 5.5, 5.5, 10, 10), 0);
  auto general = test::rectShape(0xffffff, 5.5, 5.5, 10, 10);
  // The added square lies wholly inside the first rectangle, so the masked area stays the same and
  // only the way it is applied changes.
  general->graphics().drawRect(8, 8, 1, 1);  // a second item: no longer a plain rectangle
  auto coverage = render(general, 0);
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 24; ++x)
      ASSERT_TRUE(colorNear(plain->pixel(x, y), coverage->pixel(x, y), 2)) << x << "," << y;
  // Two empty pictures would also match, so one point inside and one outside pin down what both
  // must show.
  EXPECT_TRUE(colorNear(plain->pixel(10, 10), 0xff0000ff));
  EXPECT_EQ(plain->pixel(4, 10), 0u);

  // Turned, the rectangle clips a diamond; half-opaque, it lets half through.
  auto turned = render(test::rectShape(0xffffff, 0, 0, 10, 10), 45);
  // Turned by 45 degrees about (0, 0), the square has its corners at (0, 0), (7.1, 7.1), (0, 14.1)
  // and (-7.1, 7.1). Pixel (0, 7) is near its middle; (6, 1), which the unturned square would
  // cover, now lies above the edge y = x.
  EXPECT_TRUE(colorNear(turned->pixel(0, 7), 0xff0000ff));
  EXPECT_EQ(turned->pixel(6, 1), 0u);
  auto faint = render(test::rectShape(0xffffff, 0, 0, 10, 10, 0.5), 0);
  // A plain rectangle is not enough for a pure clip: its fill's alpha of 0.5 must carry over to
  // the content, here as alpha 0x80.
  EXPECT_TRUE(colorNear(faint->pixel(5, 5), 0x800000ff, 3));
}

TEST(CacheAsBitmap, CachedSubtreeLooksTheSameAndIsRedrawnOnlyWhenItChanges) {
  auto scene = std::make_shared<Sprite>();
  auto cached = std::make_shared<Sprite>();
  auto shape = test::circleShape(0xf59a23, 0, 0, 8);
  cached->addChild(shape);
  cached->setX(10);
  cached->setY(10);
  scene->addChild(cached);

  RenderSurface plain(20, 20), viaCache(20, 20);
  Renderer renderer;
  plain.clear();
  // The reference is drawn before caching is switched on, by the same renderer. The count of 1
  // expected below therefore also says that this drawing adds no cache redraw.
  renderer.drawPlaced(*scene, plain, Matrix());
  cached->setCacheAsBitmap(true);
  for (int frame = 0; frame < 3; ++frame) {
    // Starting each frame from an empty surface keeps the circle's half-covered rim from building
    // up over three frames, which would spoil the comparison with the single plain drawing.
    viaCache.clear();
    renderer.drawPlaced(*scene, viaCache, Matrix());
  }
  EXPECT_EQ(renderer.cacheRedraws(), 1u);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x)
      ASSERT_TRUE(colorNear(viaCache.pixel(x, y), plain.pixel(x, y), 1)) << x << "," << y;

  // Moving the cached object reuses the picture; changing what it draws does not.
  cached->setX(11);
  viaCache.clear();
  renderer.drawPlaced(*scene, viaCache, Matrix());
  // The position belongs to how the cached object is placed, not to what its picture holds, so a
  // step of one whole pixel must leave the count at 1.
  EXPECT_EQ(renderer.cacheRedraws(), 1u);
  // The new circle has the same centre and radius as the old one, so the bounds do not change. The
  // cache has to notice the new drawing itself, or the old orange would stay.
  shape->graphics().clear();
  shape->graphics().beginFill(0x2f7ce0);
  shape->graphics().drawCircle(0, 0, 8);
  viaCache.clear();
  renderer.drawPlaced(*scene, viaCache, Matrix());
  EXPECT_EQ(renderer.cacheRedraws(), 2u);
  EXPECT_TRUE(colorNear(viaCache.pixel(11, 10), 0xff2f7ce0));
}

TEST(CacheAsBitmap, ChildTintReachesTheCachedPicture) {
  auto cached = std::make_shared<Sprite>();
  auto shape = test::rectShape(0xffffff, 0, 0, 4, 4);
  cached->addChild(shape);
  cached->setCacheAsBitmap(true);
  Renderer renderer;
  RenderSurface out(4, 4);
  renderer.drawPlaced(*cached, out, Matrix());
  // The tint changes a property of the child and none of its drawing commands. The first drawing
  // has already filled the cache with white, so a cache that watched only graphics would go on
  // showing white.
  shape->setColorTransform(ColorTransform::tint(0xe8412c));
  out.clear();
  renderer.drawPlaced(*cached, out, Matrix());
  EXPECT_TRUE(colorNear(out.pixel(2, 2), 0xffe8412c));
}

}  // namespace
}  // namespace rt

namespace rt {
namespace {

// A small still scene: a background of several shapes, a text, and a layer that multiplies.
struct StillScene {
  std::shared_ptr<Stage> stage = Stage::create(40, 40);
  std::shared_ptr<Sprite> background = std::make_shared<Sprite>();
  std::shared_ptr<Shape> spot = test::circleShape(0xf6d32d, 20, 20, 6);
  std::shared_ptr<Sprite> multiplied = std::make_shared<Sprite>();
  StillScene() {
    // Ten stripes of 4 px fill the 40 px width. The step of 0x0a0a0a raises each channel by 10
    // without a carry into the next: the last stripe is 0x6a7a9a.
    for (int i = 0; i < 10; ++i)
      background->addChild(test::rectShape(0x102040 + i * 0x0a0a0a, i * 4, 0, 4, 40));
    background->addChild(spot);
    stage->addChild(background);
    auto shade = test::rectShape(0x808080, 0, 30, 40, 10);
    shade->setBlendMode(BlendMode::Multiply);
    // With these ten white pixels and the shade, the layer has eleven children, as many as the
    // background. What sets the two apart for keeping is the blend mode inside, not the number of
    // drawings.
    for (int i = 0; i < 10; ++i) multiplied->addChild(test::rectShape(0xffffff, 0, 30, 1, 1));
    multiplied->addChild(shade);
    stage->addChild(multiplied);
  }
};

// ASSERT_TRUE leaves only this helper when it fails, and the calling test goes on. The loops run
// over the size of a, so b must be at least as large.
void expectSamePixels(const RenderSurface& a, const RenderSurface& b) {
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      ASSERT_TRUE(test::colorNear(a.pixel(x, y), b.pixel(x, y), 1)) << x << "," << y;
}

TEST(KeptSubtrees, StillSubtreesAreKeptAndLookTheSame) {
  StillScene scene;
  Renderer keeping, fresh;
  fresh.setAutoCache(false);
  RenderSurface kept(40, 40), direct(40, 40);
  // A subtree is kept only after it has stood still, so several equal frames come first. The
  // renderer with automatic caching off needs just one, as it has nothing to build up.
  for (int frame = 0; frame < 4; ++frame) keeping.renderStage(*scene.stage, kept);
  fresh.renderStage(*scene.stage, direct);
  EXPECT_GE(keeping.keptSubtrees(), 1u);
  expectSamePixels(kept, direct);

  // A change inside a kept subtree shows in the very next frame.
  scene.spot->setX(5);
  // One frame is drawn after the move, with no time to settle: a picture kept from the earlier
  // frames would still show the spot at its old place.
  keeping.renderStage(*scene.stage, kept);
  fresh.renderStage(*scene.stage, direct);
  expectSamePixels(kept, direct);
}

TEST(KeptSubtrees, SubtreeWithABlendModeInsideIsNeverKept) {
  StillScene scene;
  // With the background gone, the multiplying layer is the only thing left that could be kept, so
  // the count can be required to be exactly 0.
  scene.stage->removeChild(scene.background);
  Renderer keeping;
  RenderSurface out(40, 40);
  // The backdrop here is the surface's clear colour. Drawn into a picture of its own, the grey
  // would find nothing to multiply with and would cover the blue instead of darkening it: 0x33 *
  // 0x80 / 255 gives 0x1a.
  for (int frame = 0; frame < 4; ++frame) keeping.renderStage(*scene.stage, out, 0xff3366cc);
  EXPECT_EQ(keeping.keptSubtrees(), 0u);
  // Grey multiplied into the blue background halves it.
  EXPECT_TRUE(test::colorNear(out.pixel(20, 35), 0xff1a3366));
}

}  // namespace
}  // namespace rt

namespace rt {
namespace {

TEST(KeptSubtrees, TallStillSubtreeShowsRightWhenScrolledIntoView) {
  auto stage = Stage::create(40, 40);
  auto road = std::make_shared<Sprite>();
  for (int i = 0; i < 12; ++i)
    road->addChild(test::rectShape(i % 2 ? 0xe8412c : 0x2f7ce0, 0, i * 10, 40, 10));
  stage->addChild(road);
  Renderer keeping, fresh;
  fresh.setAutoCache(false);
  RenderSurface kept(40, 40), direct(40, 40);
  // The road is 120 px tall in a 40 px view. Three frames at 0 and three at -40 give it time to be
  // kept; the single frame at -80 then shows rows 80 to 119 for the first time. A picture cut to
  // an earlier view would leave them empty or wrong.
  for (double y : {0.0, 0.0, 0.0, -40.0, -40.0, -40.0, -80.0}) {
    road->setY(y);
    keeping.renderStage(*stage, kept);
  }
  fresh.renderStage(*stage, direct);
  expectSamePixels(kept, direct);
  // Row 5 of the view is row 85 of the road, which is band i = 8; an even i is blue.
  EXPECT_TRUE(test::colorNear(kept.pixel(20, 5), 0xff2f7ce0));  // the ninth band
}

}  // namespace
}  // namespace rt
