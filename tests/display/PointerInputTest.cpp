/*
 * Feeds pointer positions to a stage and checks which object is hit and which mouse or swipe
 * events result. Most tests build a few filled boxes, call pointerMove, pointerDown and pointerUp
 * in stage coordinates, and compare a log of type and object name. Others ask hitTarget directly,
 * where the stage itself is the answer when nothing else takes the point. The stage remembers the
 * pointer's position and press between calls, so the order of the calls in a test matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/MouseEvent.hpp"
#include "platform/display/Shape.hpp"
#include "platform/display/SimpleButton.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/display/Stage.hpp"
#include "platform/display/SwipeEvent.hpp"

using namespace rt;

namespace {

// The rectangle starts at the local origin and x and y move it, so the position is relative to
// whatever parent the box is given later.
std::shared_ptr<Sprite> box(const std::string& name, double x, double y, double w, double h) {
  auto s = std::make_shared<Sprite>();
  s->setName(name);
  s->graphics().beginFill(0x336699);
  s->graphics().drawRect(0, 0, w, h);
  s->setX(x);
  s->setY(y);
  return s;
}

// Logs "type:name" for pointer events arriving at (target or bubble phase of) each object.
struct PointerLog {
  std::vector<std::string> lines;
  void watch(const std::shared_ptr<DisplayObject>& o, std::initializer_list<const char*> types) {
    for (const char* type : types) {
      std::string t = type;
      // The listener holds a raw pointer to the object that owns it, as a shared one would form a
      // cycle. It also holds this, so the log must stay where it is while events can arrive.
      o->addEventListener(t, [this, t, o = o.get()](Event& e) {
        if (e.currentTarget() == o) lines.push_back(t + ":" + o->name());
      });
    }
  }
};

}  // namespace

TEST(PointerInput, RollOverAndOutAsThePointerMovesBetweenNestedObjects) {
  auto stage = Stage::create();
  auto panel = box("panel", 100, 100, 200, 200);
  auto button = box("button", 20, 20, 50, 50);  // stage 120..170
  auto other = box("other", 400, 100, 50, 50);
  stage->addChild(panel);
  panel->addChild(button);
  stage->addChild(other);
  PointerLog log;
  for (auto& o : {std::shared_ptr<DisplayObject>(panel), std::shared_ptr<DisplayObject>(button),
                  std::shared_ptr<DisplayObject>(other)})
    log.watch(o, {MouseEvent::ROLL_OVER, MouseEvent::ROLL_OUT});

  stage->pointerMove(10, 10);    // nothing
  stage->pointerMove(110, 110);  // into the panel
  // Entering a child does not leave its parent, so only the button reports a roll over.
  stage->pointerMove(130, 130);  // into the button, still in the panel
  stage->pointerMove(131, 131);  // no change
  stage->pointerMove(250, 250);  // out of the button, still in the panel
  // Only the panel rolls out here, as the button did so one step earlier; the roll out comes
  // before the roll over of the new object.
  stage->pointerMove(420, 120);  // to the other object
  EXPECT_EQ(log.lines, (std::vector<std::string>{"rollOver:panel", "rollOver:button", "rollOut:button",
                                                 "rollOut:panel", "rollOver:other"}));
}

TEST(PointerInput, RollOverGoesOutermostFirstWhenEnteringNestedObjectsAtOnce) {
  auto stage = Stage::create();
  auto panel = box("panel", 100, 100, 200, 200);
  auto button = box("button", 20, 20, 50, 50);
  stage->addChild(panel);
  panel->addChild(button);
  PointerLog log;
  log.watch(panel, {MouseEvent::ROLL_OVER, MouseEvent::ROLL_OUT});
  log.watch(button, {MouseEvent::ROLL_OVER, MouseEvent::ROLL_OUT});
  stage->pointerMove(130, 130);
  // Leaving both at once goes the other way round, innermost first.
  stage->pointerMove(10, 10);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"rollOver:panel", "rollOver:button", "rollOut:button",
                                                 "rollOut:panel"}));
}

TEST(PointerInput, LayerAppearingUnderAStillPointerRollsTheButtonOut) {
  auto stage = Stage::create();
  auto button = box("button", 0, 0, 100, 100);
  // Spans -1 to 585 across, so it covers the button and the pointer at 50, 50.
  auto fader = box("fader", -1, -1, 586, 855);
  stage->addChild(button);
  stage->addChild(fader);
  // Hidden at first, so that the first move reaches the button beneath it.
  fader->setVisible(false);
  PointerLog log;
  log.watch(button, {MouseEvent::ROLL_OVER, MouseEvent::ROLL_OUT});
  stage->pointerMove(50, 50);
  fader->setVisible(true);
  fader->setAlpha(0);  // still transparent, yet it takes the pointer
  // No pointer call follows the fader's appearance, so the stage has to look again at the last
  // position, at the latest in this frame.
  stage->advanceFrame();
  EXPECT_EQ(log.lines, (std::vector<std::string>{"rollOver:button", "rollOut:button"}));
}

TEST(PointerInput, ClickNeedsPressAndReleaseOnTheSameObject) {
  auto stage = Stage::create();
  auto a = box("a", 0, 0, 100, 100);
  auto b = box("b", 200, 0, 100, 100);
  stage->addChild(a);
  stage->addChild(b);
  PointerLog log;
  log.watch(a, {MouseEvent::MOUSE_DOWN, MouseEvent::MOUSE_UP, MouseEvent::CLICK});
  log.watch(b, {MouseEvent::MOUSE_DOWN, MouseEvent::MOUSE_UP, MouseEvent::CLICK});

  stage->pointerDown(50, 50);
  stage->pointerUp(60, 60);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"mouseDown:a", "mouseUp:a", "click:a"}));

  log.lines.clear();
  stage->pointerDown(50, 50);  // a drag from a to b is no click
  stage->pointerMove(250, 50);
  // The release goes to b, the object under the pointer, not to a, where the press began. Neither
  // gets a click.
  stage->pointerUp(250, 50);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"mouseDown:a", "mouseUp:b"}));
}

TEST(PointerInput, StageHearsEveryRelease) {
  auto stage = Stage::create();
  auto a = box("a", 0, 0, 100, 100);
  stage->addChild(a);
  int stageUps = 0;
  stage->addEventListener(MouseEvent::MOUSE_UP, [&](Event&) { ++stageUps; });
  // Stopped here, the event would not bubble up to the stage, yet the stage's plain listener must
  // still count this release.
  a->addEventListener(MouseEvent::MOUSE_UP, [](Event& e) { e.stopPropagation(); });
  stage->pointerDown(50, 50);
  stage->pointerUp(50, 50);  // on a, which keeps it to itself
  stage->pointerDown(50, 50);
  stage->pointerUp(300, 300);  // over nothing
  stage->pointerDown(50, 50);
  stage->pointerUp(-40, 2000);  // outside the stage
  EXPECT_EQ(stageUps, 3);
}

TEST(PointerInput, TransparentButStillThereTakesThePointerHiddenDoesNot) {
  auto stage = Stage::create();
  auto below = box("below", 0, 0, 100, 100);
  auto cover = box("cover", 0, 0, 100, 100);
  stage->addChild(below);
  stage->addChild(cover);
  cover->setAlpha(0);
  // Alpha 0 does not matter to the hit test; visibility does, as the next step shows.
  EXPECT_EQ(stage->hitTarget(50, 50), cover);
  cover->setVisible(false);
  EXPECT_EQ(stage->hitTarget(50, 50), below);
  // A layer that takes no pointer lets presses through to what lies under it.
  cover->setVisible(true);
  cover->setMouseEnabled(false);
  EXPECT_EQ(stage->hitTarget(50, 50), below);
}

TEST(PointerInput, ObjectScaledToNothingCoversNothing) {
  auto stage = Stage::create();
  auto ball = box("ball", 0, 0, 40, 40);
  stage->addChild(ball);
  // Even the box's own origin must not hit: a zero scale has no inverse, so no stage point can be
  // mapped back into the box.
  ball->setScale(0);
  EXPECT_EQ(stage->hitTarget(0, 0), stage);
  EXPECT_EQ(stage->hitTarget(300, 300), stage);
  EXPECT_FALSE(ball->hitTestPoint(0, 0));
}

TEST(PointerInput, ContainerWithoutMouseChildrenIsTheTarget) {
  auto stage = Stage::create();
  auto button = std::make_shared<Sprite>();
  button->setName("button");
  auto face = box("face", 0, 0, 80, 40);
  button->addChild(face);
  stage->addChild(button);
  // With mouse children on, the innermost sprite is the target.
  EXPECT_EQ(stage->hitTarget(10, 10), face);
  // The button draws nothing itself. Its face still supplies the area that is hit, but the event
  // is now aimed at the button.
  button->setMouseChildren(false);
  std::string targetName;
  button->addEventListener(MouseEvent::CLICK, [&](Event& e) { targetName = e.targetObject()->name(); });
  stage->pointerDown(10, 10);
  stage->pointerUp(10, 10);
  EXPECT_EQ(targetName, "button");
}

TEST(PointerInput, ShapesCountForTheirParent) {
  auto stage = Stage::create();
  auto holder = std::make_shared<Sprite>();
  auto shape = std::make_shared<Shape>();
  shape->graphics().beginFill(0);
  shape->graphics().drawCircle(50, 50, 20);
  holder->addChild(shape);
  stage->addChild(holder);
  // A Shape is not a target itself, so the Sprite holding it is reported.
  EXPECT_EQ(stage->hitTarget(50, 50), holder);
  // 25 below the centre, beyond the radius of 20.
  EXPECT_EQ(stage->hitTarget(50, 75), stage);
}

TEST(PointerInput, RoundButtonMissesInItsTransparentCorner) {
  auto stage = Stage::create();
  auto round = std::make_shared<Sprite>();
  round->graphics().beginFill(0xff0000);
  round->graphics().drawCircle(0, 0, 30);
  round->setX(100);
  round->setY(100);
  stage->addChild(round);
  EXPECT_EQ(stage->hitTarget(100, 100), round);
  EXPECT_EQ(stage->hitTarget(125, 100), round);
  // Locally this is 26, 26, about 36.8 from the centre with a radius of 30, though each coordinate
  // alone is within 30.
  EXPECT_EQ(stage->hitTarget(126, 126), stage);  // inside the bounding box, outside the circle
  // The last argument chooses between the bounding box (false) and the drawn shape (true).
  EXPECT_TRUE(round->hitTestPoint(126, 126, false));
  EXPECT_FALSE(round->hitTestPoint(126, 126, true));
}

TEST(PointerInput, MaskLimitsWhereAnObjectTakesThePointer) {
  auto stage = Stage::create();
  auto content = box("content", 0, 0, 200, 200);
  auto mask = box("mask", 0, 0, 100, 100);
  stage->addChild(content);
  stage->addChild(mask);
  content->setMask(mask);
  // The mask lies above the content on the same stage, yet it does not take the pointer itself.
  EXPECT_EQ(stage->hitTarget(50, 50), content);
  EXPECT_EQ(stage->hitTarget(150, 150), stage);
}

TEST(PointerInput, SimpleButtonShowsItsStatesAndUsesItsHitArea) {
  auto stage = Stage::create();
  auto look = [](std::uint32_t c) {
    auto s = std::make_shared<Shape>();
    s->graphics().beginFill(c);
    s->graphics().drawRect(0, 0, 40, 40);
    return s;
  };
  auto hit = std::make_shared<Shape>();
  hit->graphics().beginFill(0);
  hit->graphics().drawRect(0, 0, 100, 40);  // wider than the looks
  // The colours only tell the looks apart; the checks below compare the objects.
  auto up = look(1), over = look(2), down = look(3);
  auto button = std::make_shared<SimpleButton>(up, over, down, hit);
  stage->addChild(button);

  EXPECT_EQ(button->currentStateObject(), up);
  // x = 80 is outside the looks, 40 wide, but inside the hit area, 100 wide.
  stage->pointerMove(80, 20);  // only the hit area is here
  EXPECT_EQ(stage->hitTarget(80, 20), button);
  EXPECT_EQ(button->currentStateObject(), over);
  stage->pointerDown(80, 20);
  EXPECT_EQ(button->currentStateObject(), down);
  stage->pointerMove(300, 300);  // dragged off while pressed
  EXPECT_EQ(button->currentStateObject(), up);
  // The press is still held, so coming back shows the down state again without a new pointerDown.
  stage->pointerMove(20, 20);
  EXPECT_EQ(button->currentStateObject(), down);
  stage->pointerUp(20, 20);
  EXPECT_EQ(button->currentStateObject(), over);
  // The pointer is still over the button, but a disabled one falls back to its up state.
  button->setEnabled(false);
  EXPECT_EQ(button->currentStateObject(), up);
}

// A drag by dx, dy and the offsets it should give. Offsets of 0, 0 stand for no swipe at all.
struct SwipeCase {
  double dx, dy;
  int offsetX, offsetY;
};

class SwipeGesture : public ::testing::TestWithParam<SwipeCase> {};

// The drags start at 300, 400 and the listed distances all end inside the screen box, so press and
// release fall on the same object and the click is due in each case.
TEST_P(SwipeGesture, DragMakesSwipeWithOffsetsWhilePressAndClickStillArrive) {
  const SwipeCase& c = GetParam();
  auto stage = Stage::create();
  auto screen = box("screen", 0, 0, 584, 853);
  stage->addChild(screen);
  stage->setGestureMode(true);
  std::vector<std::pair<int, int>> swipes;
  int presses = 0, clicks = 0;
  screen->addEventListener(SwipeEvent::SWIPE, [&](Event& e) {
    // The cast relies on the stage sending a SwipeEvent under this type.
    auto& s = static_cast<SwipeEvent&>(e);
    swipes.push_back({s.offsetX(), s.offsetY()});
  });
  screen->addEventListener(MouseEvent::MOUSE_DOWN, [&](Event&) { ++presses; });
  screen->addEventListener(MouseEvent::CLICK, [&](Event&) { ++clicks; });
  stage->pointerDown(300, 400);
  // A stop half way checks that a drag made of several moves still gives a single swipe.
  stage->pointerMove(300 + c.dx / 2, 400 + c.dy / 2);
  stage->pointerUp(300 + c.dx, 400 + c.dy);
  EXPECT_EQ(presses, 1);
  EXPECT_EQ(clicks, 1);
  if (c.offsetX == 0 && c.offsetY == 0) {
    EXPECT_TRUE(swipes.empty());
  } else {
    // ASSERT ends the test here if the count is wrong, since the next line reads the first
    // element.
    ASSERT_EQ(swipes.size(), 1u);
    EXPECT_EQ(swipes[0], std::make_pair(c.offsetX, c.offsetY));
  }
}

// The longer axis decides and the other offset is 0: 200 across against 30 down gives 1, 0. y
// grows downward, so a drag up gives -1. A distance of 90 is enough for a swipe and 8 is not.
INSTANTIATE_TEST_SUITE_P(Offsets, SwipeGesture,
                         ::testing::Values(SwipeCase{0, 120, 0, 1},     // downward
                                           SwipeCase{10, -150, 0, -1},  // upward, a little sideways
                                           SwipeCase{200, 30, 1, 0},    // to the right
                                           SwipeCase{-90, 0, -1, 0},    // to the left
                                           SwipeCase{5, 8, 0, 0}));     // too short: no swipe

TEST(PointerInput, NoSwipesOutsideGestureMode) {
  auto stage = Stage::create();
  int swipes = 0;
  stage->addEventListener(SwipeEvent::SWIPE, [&](Event&) { ++swipes; });
  stage->pointerDown(100, 100);
  // A drag of 300 would be long enough; it gives no swipe because gesture mode is off unless it is
  // set.
  stage->pointerUp(100, 400);
  EXPECT_EQ(swipes, 0);
}

TEST(PointerInput, ScreenPixelsToStageUnderExactFit) {
  auto stage = Stage::create();
  stage->setScreenSize(1168, 1280);  // twice as wide, 1.5 times as high
  // Each axis is scaled on its own: 584 * 584 / 1168 = 292 and 640 * 853 / 1280 = 426.5.
  Point p = stage->screenToStage({584, 640});
  EXPECT_NEAR(p.x, 292, 1e-9);
  EXPECT_NEAR(p.y, 426.5, 1e-9);
  // The stage keeps its own width whatever the screen size; only the full screen values follow the
  // screen.
  EXPECT_EQ(stage->stageWidth(), 584);
  EXPECT_EQ(stage->fullScreenHeight(), 1280);
}
