/*
 * Checks the bounding boxes of shapes, clips and text fields under scaling, rotation, strokes and
 * nesting. Shapes are drawn with known sizes, placed in a parent, and their box is compared with
 * values worked out by hand, in the parent's or their own coordinates. Width and height rest on
 * the same boxes, so setting them is checked through the scale that results. The y axis points
 * down, so a box's y is its top edge.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/display/Shape.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/display/TextField.hpp"

using namespace rt;

namespace {

void expectRect(const Rect& r, double x, double y, double w, double h, double tol = 1e-6) {
  EXPECT_NEAR(r.x, x, tol);
  EXPECT_NEAR(r.y, y, tol);
  EXPECT_NEAR(r.width, w, tol);
  EXPECT_NEAR(r.height, h, tol);
}

// A wall piece: a filled bar drawn off its origin, inside a clip.
std::shared_ptr<Sprite> wall(double w, double h, double strokeWidth = 0) {
  auto clip = std::make_shared<Sprite>();
  auto bar = std::make_shared<Shape>();
  if (strokeWidth > 0) bar->graphics().lineStyle(strokeWidth, 0, 1, LineCap::Butt, LineJoin::Miter);
  bar->graphics().beginFill(0x808080);
  // Centred on the clip's origin, so scaling and turning keep the centre where the clip stands.
  bar->graphics().drawRect(-w / 2, -h / 2, w, h);
  clip->addChild(bar);
  return clip;
}

}  // namespace

// One placement of the wall and the box expected for it. A strokeWidth of 0 means no outline at
// all.
struct BoundsCase {
  const char* what;
  double scaleX, scaleY, rotation, strokeWidth;
  double x, y, w, h;  // expected bounds in the parent
};

class ClipBounds : public ::testing::TestWithParam<BoundsCase> {};

TEST_P(ClipBounds, InParentCoordinates) {
  const auto& c = GetParam();
  auto parent = std::make_shared<Sprite>();
  auto clip = wall(100.7, 20, c.strokeWidth);
  clip->setX(50);
  clip->setY(10);
  clip->setScaleX(c.scaleX);
  clip->setScaleY(c.scaleY);
  clip->setRotation(c.rotation);
  parent->addChild(clip);
  SCOPED_TRACE(c.what);
  expectRect(clip->getBounds(parent.get()), c.x, c.y, c.w, c.h, 1e-4);
  EXPECT_NEAR(clip->width(), c.w, 1e-4);
  EXPECT_NEAR(clip->height(), c.h, 1e-4);
  // In its own coordinates the clip's scale and rotation do not count.
  Rect own = clip->getBounds(clip.get());
  // The outline is centred on the edge, so half its width lies outside on each side: a stroke of 4
  // moves the left edge from -50.35 to -52.35 and adds 4 to the width.
  double s = c.strokeWidth;
  expectRect(own, -50.35 - s / 2, -10 - s / 2, 100.7 + s, 20 + s, 1e-4);
}

// The clip's centre is at (50, 10) and the bar is 100.7 by 20. Unscaled, x is 50 - 50.35 = -0.35.
// Turned by 90 degrees the sides swap, so x is 50 - 10 = 40 and y is 10 - 50.35 = -40.35. In the
// last case the width is 50.35 and the height 60, so x is 50 - 25.175 = 24.825 and y is 10 - 30 =
// -20.
INSTANTIATE_TEST_SUITE_P(Walls, ClipBounds,
                         ::testing::Values(BoundsCase{"plain", 1, 1, 0, 0, -0.35, 0, 100.7, 20},
                                           BoundsCase{"scaled twice", 2, 2, 0, 0, -50.7, -10, 201.4, 40},
                                           BoundsCase{"stroked 4 px", 1, 1, 0, 4, -2.35, -2, 104.7, 24},
                                           BoundsCase{"turned 90", 1, 1, 90, 0, 40, -40.35, 20, 100.7},
                                           BoundsCase{"squeezed and turned 180", 0.5, 3, 180, 0, 24.825, -20,
                                                      50.35, 60}));

TEST(Bounds, RotatedByFortyFiveDegrees) {
  auto s = std::make_shared<Shape>();
  s->graphics().beginFill(0);
  s->graphics().drawRect(0, 0, 10, 10);
  s->setRotation(45);
  auto parent = std::make_shared<Sprite>();
  parent->addChild(s);
  // Half the square's diagonal, about 7.07. The corner (0, 10) turns to (-d, d) and the far corner
  // to (0, 2d), so the box starts at -d and is 2d wide and high.
  double d = 10 / std::sqrt(2.0);
  expectRect(s->getBounds(parent.get()), -d, 0, 2 * d, 2 * d);
}

TEST(Bounds, RoundStrokeOfAnOpenLineAddsHalfItsWidthAllRound) {
  auto s = std::make_shared<Shape>();
  s->graphics().lineStyle(6, 0, 1, LineCap::Round, LineJoin::Round);
  s->graphics().moveTo(10, 10);
  s->graphics().lineTo(50, 10);
  // Half the stroke is 3: x runs from 10 - 3 to 50 + 3, and the flat line still gets a height of
  // 6.
  expectRect(s->getBounds(s.get()), 7, 7, 46, 6);
}

TEST(Bounds, CircleBoundsAreTight) {
  auto s = std::make_shared<Shape>();
  s->graphics().beginFill(0);
  s->graphics().drawCircle(5, -5, 16);
  // The box is centre minus radius, 5 - 16 = -11 and -5 - 16 = -21, and twice the radius wide.
  // Counting curve control points outside the circle would make it larger.
  expectRect(s->getBounds(s.get()), -11, -21, 32, 32, 1e-3);
}

TEST(Bounds, NestedCoordinatesAndEmptyContainers) {
  auto root = std::make_shared<Sprite>();
  auto mid = std::make_shared<Sprite>();
  auto leaf = std::make_shared<Shape>();
  leaf->graphics().beginFill(0);
  leaf->graphics().drawRect(0, 0, 10, 10);
  root->addChild(mid);
  mid->addChild(leaf);
  mid->setX(100);
  mid->setScale(2);
  leaf->setX(5);
  // The leaf's offset is scaled by its parent: 100 + 2 * 5 = 110, and the 10 wide square becomes
  // 20.
  expectRect(leaf->getBounds(root.get()), 110, 0, 20, 20);
  expectRect(mid->getBounds(root.get()), 110, 0, 20, 20);
  // x is 100 + 2 * (5 + 10) = 130 and y is 2 * 10 = 20; globalToLocal has to undo this exactly.
  Point g = leaf->localToGlobal({10, 10});
  EXPECT_NEAR(g.x, 130, 1e-9);
  EXPECT_NEAR(g.y, 20, 1e-9);
  Point l = leaf->globalToLocal(g);
  EXPECT_NEAR(l.x, 10, 1e-9);
  EXPECT_NEAR(l.y, 10, 1e-9);
  auto empty = std::make_shared<Sprite>();
  empty->setX(7);
  root->addChild(empty);
  EXPECT_EQ(empty->width(), 0);
  // An empty container has no size but still a place, so its box is a point at its own position.
  expectRect(empty->getBounds(root.get()), 7, 0, 0, 0);
}

TEST(Bounds, SettingWidthAndHeightChangesScale) {
  auto clip = wall(40, 20);
  clip->setWidth(80);
  EXPECT_NEAR(clip->scaleX(), 2, 1e-9);
  clip->setHeight(10);
  EXPECT_NEAR(clip->scaleY(), 0.5, 1e-9);
  EXPECT_NEAR(clip->width(), 80, 1e-9);
  // From a scale of 0 the size still comes back.
  clip->setScaleX(0);
  // At scale 0 the current width is 0 and gives no ratio to work from. The new scale has to come
  // from the unscaled width: 20 / 40 = 0.5.
  clip->setWidth(20);
  EXPECT_NEAR(clip->scaleX(), 0.5, 1e-9);
  // Tweens reach the same properties by name.
  EXPECT_TRUE(clip->setTweenProperty("width", 40));
  EXPECT_NEAR(*clip->getTweenProperty("scaleX"), 1, 1e-9);
}

TEST(Bounds, TextFieldIsItsBox) {
  auto t = std::make_shared<TextField>(120, 30);
  t->setX(-60);
  auto parent = std::make_shared<Sprite>();
  parent->addChild(t);
  // No text is set, so the box comes from the given size and not from the glyphs.
  expectRect(t->getBounds(parent.get()), -60, 0, 120, 30);
}

TEST(Bounds, MiterTipAtTheStartOfAClosedPathCounts) {
  // A 60-degree apex at A, stroked 8 wide with miter joins (the default limit of 4 lets a join
  // of ratio 2 through): the tip reaches 8 above A, whether the path comes back to A before it
  // closes or closes straight from the last corner.
  const double h = 40 * std::sqrt(3.0) / 2;
  for (bool backToStart : {true, false}) {
    ShapeItem item;
    StrokeStyle stroke;
    stroke.width = 8;
    stroke.join = LineJoin::Miter;
    item.stroke = stroke;
    item.path.moveTo(60, 30);
    item.path.lineTo(80, 30 + h);
    item.path.lineTo(40, 30 + h);
    // Here the path is already back at A when it closes, so the closing side has no length. The
    // join at A must still be formed by the last real side and the first one.
    if (backToStart) item.path.lineTo(60, 30);
    item.path.close();
    auto bounds = item.bounds();
    // A shape's bounds are optional, so this stops the test before the value is dereferenced.
    ASSERT_TRUE(bounds.has_value());
    EXPECT_NEAR(bounds->y, 30 - 8, 1e-9)
        << (backToStart ? "back to its start" : "closed from the last corner");
  }
}
