/*
 * Checks how a layout clip is turned into a world: which children become balls, boxes, booster
 * boxes or ropes, what size their bodies get, and what happens to the clips themselves. Each test
 * fills the layout, calls make() and inspects the result. World children follow the order of the
 * layout, so a piece placed after one ball is found at index 1. Bodies are measured in metres, at
 * 30 pixels to the metre.
 */
#include <cmath>
#include <numbers>

#include "BoardFixture.hpp"
#include "board/BallType.hpp"
#include "board/BonusPresent.hpp"
#include "board/Box.hpp"

using namespace fixture;

class Layout : public BoardTest {};

TEST_F(Layout, FirstBallSetsTheSizeOfEveryBall) {
  auto first = ball(layout, 100, 100, RED);
  first->setScale(0.5);
  auto big = ball(layout, 200, 100, BLUE);
  big->setScale(2);
  make();
  // The first ball's scale of 0.5 turns the usual diameter of 32 into 16; the second ball's scale
  // of 2 is ignored.
  EXPECT_DOUBLE_EQ(world->ballDiameter(), 16);
  EXPECT_DOUBLE_EQ(world->ballScale(), 0.5);
  for (auto& b : balls()) {
    EXPECT_DOUBLE_EQ(b->view()->radius, 8);
    EXPECT_NEAR(b->radius(), 8.0 / 30, 1e-12);
  }
  // A burst is made only to have particles whose scale can be read.
  effects->hit(10, 10);
  for (auto& p : effects->renderer()->emitters().at(0)->particles())
    EXPECT_DOUBLE_EQ(p->scale, 0.5) << "the effects take the level's ball scale";
}

TEST_F(Layout, PiecesBecomeBodiesAndTheDrawingOrderIsKept) {
  auto wall = box(layout, "wall", 300, 400, 20, 200);
  ball(layout, 100, 100, RED);
  auto deco = box(layout, "cloud", 10, 10, 5, 5);
  ball(layout, 140, 100, 0);  // no tint: a removecolor ball
  auto present = box(layout, "anyball", 400, 300, 30, 30);
  ball(layout, 180, 100, BLUE);
  int used = 0;
  make();
  world->remove_used.add([&] { ++used; });
  // The ball without a tint became a removecolor ball, so it is not announced.
  EXPECT_EQ(added, (std::vector<std::uint32_t>{RED, BLUE})) << "real colours only, in child order";
  EXPECT_FALSE(wall->visible());
  EXPECT_TRUE(deco->visible());
  ASSERT_EQ(layout->getChildAt(0), world->backLayer());
  EXPECT_EQ(layout->getChildAt(1), present) << "booster boxes go between the two layers";
  EXPECT_EQ(layout->getChildAt(2), world->ballsLayer());
  EXPECT_EQ(world->ballsLayer()->numChildren(), 3);
  EXPECT_EQ(ballAt(140, 100)->color, BallType::REMOVECOLOR);
  int presents = 0;
  for (auto& child : world->children()) presents += dynamic_cast<BonusPresent*>(child.get()) != nullptr;
  EXPECT_EQ(presents, 1);
}

TEST_F(Layout, WallBoxTakesTheClipsOwnSizeCutToWholePixels) {
  struct Case {
    double width, scale, rotation;
    double halfWidthPixels;
  };
  // The scale is applied before the cut: 100.7 x 2 is 201.4, cut to 201, half of it 100.5. The
  // rotated clip keeps its own width of 60, not the wider box around its turned shape.
  for (const Case c : {Case{100.7, 1, 0, 50}, Case{100.7, 2, 0, 100.5}, Case{60, 1, 30, 30}}) {
    layout = std::make_shared<rt::MovieClip>();
    ball(layout, 500, 500, RED);
    auto clip = box(layout, "wall", 200, 300, c.width, 20, c.rotation);
    clip->setScaleX(c.scale);
    make();
    auto* wall = dynamic_cast<Box*>(world->children()[1].get());
    ASSERT_NE(wall, nullptr);
    EXPECT_NEAR(wall->halfSize().x * 30, c.halfWidthPixels, 1e-4) << c.width << " x" << c.scale;
    EXPECT_NEAR(wall->_obj->GetAngle(), c.rotation * std::numbers::pi / 180, 1e-6);
    EXPECT_EQ(wall->sprite(), nullptr) << "a static box lets its clip go";
    world->destroy();
    world.reset();
  }
}

TEST_F(Layout, BoxIsCentredOnTheClipsOriginWhateverItsDrawing) {
  ball(layout, 500, 500, RED);
  auto clip = piece(layout, "wall", 200, 300);
  clip->graphics().beginFill(0);
  // The drawing's middle is at 220, 310, yet the body must stand at the clip's origin, 200, 300.
  clip->graphics().drawRect(0, 0, 40, 20);  // drawn off its origin
  clip->graphics().endFill();
  make();
  auto* wall = dynamic_cast<Box*>(world->children()[1].get());
  EXPECT_NEAR(wall->x(), 200, 1e-4);
  EXPECT_NEAR(wall->y(), 300, 1e-4);
  EXPECT_NEAR(wall->halfSize().x * 30, 20, 1e-4);
}

TEST_F(Layout, BoosterBoxClipFollowsItsBody) {
  ball(layout, 500, 500, RED);
  auto clip = box(layout, "removecolor", 200, 300, 30, 30);
  make();
  run(0.3);
  auto* present = dynamic_cast<BonusPresent*>(world->children()[1].get());
  ASSERT_NE(present, nullptr);
  EXPECT_EQ(present->type(), "removecolor");
  EXPECT_GT(clip->y(), 300) << "falling under gravity, the clip with it";
  EXPECT_NEAR(clip->y(), present->y(), 1e-3);
}

TEST_F(Layout, BoxClipThatDrawsNothingStillGetsABody) {
  ball(layout, 500, 500, RED);
  piece(layout, "wall", 200, 300);  // no drawing at all
  auto mirrored = box(layout, "glue", 100, 100, 40, 20);
  mirrored->setScaleX(-1);
  make();
  auto* wall = dynamic_cast<Box*>(world->children()[1].get());
  ASSERT_NE(wall, nullptr);
  // A size of zero is raised to one pixel, so half of it is 0.5.
  EXPECT_NEAR(wall->halfSize().x * 30, 0.5, 1e-5);
  auto* glue = dynamic_cast<Box*>(world->children()[2].get());
  ASSERT_NE(glue, nullptr);
  // Mirroring makes the scale negative; the body still gets the positive width of 40.
  EXPECT_NEAR(glue->halfSize().x * 30, 20, 1e-5);
  // Steps the physics once the bodies exist, to show that such sizes can be simulated.
  run(0.2);
}

TEST_F(Layout, LayoutWithoutABallBuildsNothing) {
  box(layout, "wall", 200, 300, 40, 20);
  make();
  EXPECT_TRUE(world->children().empty());
  // An empty world must still accept updates.
  run(0.5);
}

TEST_F(Layout, RopeWithNoBallUnderItsEndHoldsNothing) {
  ball(layout, 500, 500, RED);
  rope(layout, 200, 20, 3);
  make();
  // The two children are the ball and the rope.
  ASSERT_EQ(world->children().size(), 2u);
  EXPECT_EQ(world->children()[1]->children().size(), 3u) << "its sections are still built";
  run(0.5);
}
