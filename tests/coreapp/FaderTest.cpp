/*
 * Checks a fading layer, and the screen transition that uses it, against a clock the tests advance
 * by hand. A test starts a fade, moves the clock, runs a frame so the tweens catch up, and then
 * reads alpha, visibility and mouse state. A counter on the done signal shows how often a fade
 * reports its end. The fixture resets the shared animation state before and after each test, so no
 * tween carries over.
 */
#include <gtest/gtest.h>

#include "core/Fader.hpp"
#include "core/ScreenChange.hpp"
#include "platform/anim/Anim.hpp"

namespace {

class FaderTest : public ::testing::Test {
 protected:
  void SetUp() override { rt::Anim::reset(); }
  void TearDown() override { rt::Anim::reset(); }
  // Covers the given time in 100 steps of seconds * 10 milliseconds with a frame after each:
  // run(1) makes 100 steps of 10 ms, 1000 ms in all.
  static void run(double seconds) {
    for (int i = 0; i < 100; ++i) {
      rt::Anim::clock().advance(seconds * 10);
      rt::Anim::frame();
    }
  }
};

TEST_F(FaderTest, StartsHiddenTransparentAndLetsPressesThrough) {
  auto fader = std::make_shared<Fader>(584, 853, 0, 0.6);
  EXPECT_FALSE(fader->visible());
  EXPECT_EQ(fader->alpha(), 0);
  EXPECT_FALSE(fader->mouseEnabled());
  // The layer overlaps the area by one pixel on every side.
  auto b = fader->getBounds(fader.get());
  EXPECT_DOUBLE_EQ(b.x, -1);
  EXPECT_DOUBLE_EQ(b.width, 586);
}

TEST_F(FaderTest, FadeInCatchesPressesAtOnceAndEndsShownOpaque) {
  auto fader = std::make_shared<Fader>(100, 100);
  int done = 0;
  fader->done.add([&] { ++done; });
  fader->fadeIn(1);
  EXPECT_TRUE(fader->mouseEnabled());
  EXPECT_TRUE(fader->visible());
  rt::Anim::clock().advance(500);
  rt::Anim::frame();
  EXPECT_NEAR(fader->alpha(), 0.75, 1e-9);  // quadratic ease-out at half time
  run(1);
  EXPECT_EQ(done, 1);
  EXPECT_TRUE(fader->visible());
  EXPECT_DOUBLE_EQ(fader->alpha(), 1);
}

TEST_F(FaderTest, FadeOutOverNegativeDurationEndsHidden) {
  auto fader = std::make_shared<Fader>(100, 100);
  int done = 0;
  fader->done.add([&] { ++done; });
  // Only the size of the duration counts: -0.5 fades over 500 ms, so 250 ms is half time and alpha
  // is 1 - 0.75 = 0.25.
  fader->fadeOut(-0.5);
  EXPECT_FALSE(fader->mouseEnabled());
  EXPECT_DOUBLE_EQ(fader->alpha(), 1);
  rt::Anim::clock().advance(250);
  rt::Anim::frame();
  EXPECT_NEAR(fader->alpha(), 0.25, 1e-9);
  run(1);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(fader->visible());
}

TEST_F(FaderTest, InterruptedFadeNeverReportsAndTheNewOneStartsFromItsOwnStart) {
  auto fader = std::make_shared<Fader>(100, 100);
  int done = 0;
  fader->done.add([&] { ++done; });
  fader->fadeIn(1);
  rt::Anim::clock().advance(500);
  rt::Anim::frame();
  // Alpha stands at 0.75 here, but the new fade starts from 1. The fade it replaces never fires
  // done, so the single count below belongs to this one.
  fader->fadeOut(1);
  EXPECT_DOUBLE_EQ(fader->alpha(), 1);
  run(2);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(fader->visible());
}

TEST_F(FaderTest, ScreenChangeReportsOncePerTransitionAndKeepsTheFirstSize) {
  ScreenChange change;
  int done = 0;
  change.done.add([&] { ++done; });
  auto first = std::make_shared<rt::Sprite>();
  first->graphics().beginFill(0xffffff);
  first->graphics().drawRect(0, 0, 584.7, 853);
  auto second = std::make_shared<rt::Sprite>();
  second->graphics().beginFill(0xffffff);
  second->graphics().drawRect(0, 0, 100, 100);

  change.start(first, ScreenChange::Direction::Out);
  run(1);
  EXPECT_EQ(done, 1);
  // The fader has to be the last child to lie over the screen's content. Starting on the second
  // screen moves this same fader there, which leaves the first screen empty.
  EXPECT_EQ(first->getChildAt(first->numChildren() - 1), change.fader());
  change.start(second, ScreenChange::Direction::In);
  EXPECT_EQ(first->numChildren(), 0);
  EXPECT_EQ(second->getChildAt(second->numChildren() - 1), change.fader());
  run(1);
  EXPECT_EQ(done, 2);
  EXPECT_FALSE(change.fader()->visible());
  auto b = change.fader()->getBounds(change.fader().get());
  EXPECT_DOUBLE_EQ(b.width, 586);  // 584 + 2: the first screen's width, fraction cut
}

}  // namespace
