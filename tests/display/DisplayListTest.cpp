/*
 * Pins the rules of the parent and child lists: order, single parenthood, refusal of cycles and
 * lifetime. Refused operations are expected to answer null, so tests compare return values as well
 * as the resulting tree. Two further tests fix the arithmetic of tints and rotation.
 */
#include <gtest/gtest.h>

#include "platform/display/ColorTransform.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/display/Stage.hpp"

using namespace rt;

namespace {
std::shared_ptr<Sprite> named(const char* n) {
  auto s = std::make_shared<Sprite>();
  s->setName(n);
  return s;
}
}  // namespace

TEST(DisplayList, ChildOrderAndIndexOperations) {
  auto p = std::make_shared<Sprite>();
  auto a = named("a"), b = named("b"), c = named("c");
  p->addChild(a);
  p->addChild(b);
  // Inserting at 0 pushes the others up: the order is now c, a, b.
  p->addChildAt(c, 0);
  EXPECT_EQ(p->getChildAt(0), c);
  EXPECT_EQ(p->getChildIndex(a), 1);
  EXPECT_EQ(p->getChildByName("b"), b);
  EXPECT_EQ(p->getChildByName("zz"), nullptr);
  EXPECT_TRUE(p->setChildIndex(c, 2));
  EXPECT_EQ(p->getChildAt(2), c);
  // From a, b, c to b, c, a. The count stays 3 because the old place is given up.
  p->addChild(a);  // re-adding moves it to the top
  EXPECT_EQ(p->getChildAt(2), a);
  EXPECT_EQ(p->numChildren(), 3);
  EXPECT_EQ(p->removeChildAt(0), b);
  EXPECT_EQ(b->parent(), nullptr);
  EXPECT_EQ(p->removeChild(b), nullptr);  // not a child any more
  EXPECT_EQ(p->getChildAt(5), nullptr);
  // Index 9 lies beyond the two children left, so nothing is added.
  EXPECT_EQ(p->addChildAt(b, 9), nullptr);
}

TEST(DisplayList, AddingToAnotherParentTakesTheChildAway) {
  auto p1 = named("p1"), p2 = named("p2"), child = named("child");
  p1->addChild(child);
  p2->addChild(child);
  EXPECT_EQ(p1->numChildren(), 0);
  EXPECT_EQ(child->parent(), p2);
  EXPECT_TRUE(p2->contains(child));
  // A container counts as containing itself.
  EXPECT_TRUE(p2->contains(p2.get()));
  // No cycles.
  EXPECT_EQ(child->addChild(p2), nullptr);
  EXPECT_EQ(child->addChild(child), nullptr);
}

TEST(DisplayList, ParentDestroyedLeavesChildWithoutParent) {
  auto child = named("child");
  {
    auto p = named("p");
    p->addChild(child);
  }
  // The parent's last reference went with the block, so the child must not keep a pointer to it.
  EXPECT_EQ(child->parent(), nullptr);
  EXPECT_EQ(child->root(), child);
}

TEST(DisplayList, RemovingAndReinsertingAChildKeepsIt) {
  auto layout = named("layout");
  std::vector<std::shared_ptr<Sprite>> kids;
  for (const char* n : {"glue", "ball", "wall"}) {
    kids.push_back(named(n));
    layout->addChild(kids.back());
  }
  auto ball = layout->removeChildAt(1);
  ball->setX(30);
  // After the removal glue is at 0 and wall at 1; inserting at 0 gives ball, glue, wall.
  layout->addChildAt(ball, 0);
  EXPECT_EQ(layout->getChildAt(0)->name(), "ball");
  EXPECT_EQ(layout->getChildAt(0)->x(), 30);
  EXPECT_EQ(layout->getChildAt(1)->name(), "glue");
}

TEST(DisplayList, TintIsHeldInTheColourTransformOffsets) {
  ColorTransform full = ColorTransform::tint(0x33cc99);
  EXPECT_EQ(full.redMultiplier, 0);
  EXPECT_EQ(full.redOffset, 0x33);
  EXPECT_EQ(full.greenOffset, 0xcc);
  EXPECT_EQ(full.blueOffset, 0x99);
  EXPECT_EQ(full.color(), 0x33cc99u);
  // At strength 0.5 the multiplier is 1 - 0.5 and the red offset 255 * 0.5 = 127.5, kept as a
  // fraction.
  ColorTransform half = ColorTransform::tint(0xff0000, 0.5);
  EXPECT_EQ(half.redMultiplier, 0.5);
  EXPECT_EQ(half.redOffset, 127.5);
  EXPECT_EQ(ColorTransform().color(), 0u);
}

TEST(DisplayList, RotationIsKeptWithinAHalfTurnEitherWay) {
  auto s = named("s");
  // 270 - 360 = -90, and below, -190 + 360 = 170.
  s->setRotation(270);
  EXPECT_DOUBLE_EQ(s->rotation(), -90);
  s->setRotation(-190);
  EXPECT_DOUBLE_EQ(s->rotation(), 170);
}

TEST(DisplayList, ListenerMayTakeItsOwnObjectOffTheList) {
  auto stage = Stage::create();
  auto a = named("a");
  stage->addChild(a);
  int ran = 0;
  // A raw pointer, since a shared one stored in the object's own listener would keep the object
  // alive for good.
  a->addEventListener(Event::ENTER_FRAME, [&, raw = a.get()](Event&) {
    ++ran;
    // This drops the list's reference while the object's listener is still running, so the
    // dispatch has to keep both alive until it returns.
    stage->removeChild(raw);
  });
  a.reset();  // the stage holds the only reference now
  stage->advanceFrame();
  stage->advanceFrame();
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(stage->numChildren(), 0);
}
