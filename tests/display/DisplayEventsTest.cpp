/*
 * Checks how events travel through a display tree and which ones the stage sends by itself. The
 * first tests dispatch on the innermost object of a three-level tree and compare a log of strings,
 * so both the set of calls and their order are pinned. The later ones place, move and remove
 * objects, or drive the stage by frames and activation, and count what arrives. Listeners write to
 * locals captured by reference, so each dispatch has to happen while those locals are alive.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/Sprite.hpp"
#include "platform/display/Stage.hpp"

using namespace rt;

namespace {

// stage > outer > inner
struct Tree {
  // The test holds its own reference to all three objects, so they live as long as the Tree does.
  std::shared_ptr<Stage> stage = Stage::create();
  std::shared_ptr<Sprite> outer = std::make_shared<Sprite>();
  std::shared_ptr<Sprite> inner = std::make_shared<Sprite>();
  Tree() {
    stage->addChild(outer);
    outer->addChild(inner);
  }
};

std::string phaseName(Event::Phase p) {
  switch (p) {
    case Event::Phase::Capturing:
      return "capture";
    case Event::Phase::AtTarget:
      return "target";
    case Event::Phase::Bubbling:
      return "bubble";
    default:
      return "none";
  }
}

}  // namespace

TEST(DisplayEvents, CaptureTargetBubbleOrder) {
  Tree t;
  std::vector<std::string> log;
  // who is captured by value because the returned lambda outlives this call; log outlives the
  // dispatches and is shared by reference.
  auto record = [&](const std::string& who) {
    return [&log, who](Event& e) { log.push_back(who + ":" + phaseName(e.eventPhase())); };
  };
  // The third argument picks the capture phase. Without it a listener runs at the target and while
  // bubbling, which is why stage and outer register twice.
  t.stage->addEventListener("ping", record("stage"), true);
  t.stage->addEventListener("ping", record("stage"));
  t.outer->addEventListener("ping", record("outer"), true);
  t.outer->addEventListener("ping", record("outer"));
  t.inner->addEventListener("ping", record("inner"), true);  // capture listeners on the target do not run
  t.inner->addEventListener("ping", record("inner"));
  Event e("ping", true);
  t.inner->dispatchEvent(e);
  EXPECT_EQ(log, (std::vector<std::string>{"stage:capture", "outer:capture", "inner:target", "outer:bubble",
                                           "stage:bubble"}));

  log.clear();
  // Without bubbling the way down is unchanged, but the plain listeners of outer and stage stay
  // silent.
  Event quiet("ping", false);
  t.inner->dispatchEvent(quiet);
  EXPECT_EQ(log, (std::vector<std::string>{"stage:capture", "outer:capture", "inner:target"}));
}

TEST(DisplayEvents, StopPropagationFinishesTheCurrentObject) {
  Tree t;
  std::vector<std::string> log;
  t.outer->addEventListener("ping", [&](Event& e) {
    log.push_back("outer1");
    e.stopPropagation();
  });
  // Runs although outer1 has stopped the event: stopping only keeps it from moving on to the
  // stage.
  t.outer->addEventListener("ping", [&](Event&) { log.push_back("outer2"); });
  t.stage->addEventListener("ping", [&](Event&) { log.push_back("stage"); });
  Event e("ping", true);
  t.inner->dispatchEvent(e);
  EXPECT_EQ(log, (std::vector<std::string>{"outer1", "outer2"}));
}

TEST(DisplayEvents, TargetAndCurrentTargetAsDisplayObjects) {
  Tree t;
  t.inner->setName("inner");
  std::string targetName, currentName;
  t.outer->addEventListener("ping", [&](Event& e) {
    targetName = e.targetObject()->name();
    currentName = e.currentTargetObject() == t.outer ? "outer" : "?";
  });
  Event e("ping", true);
  t.inner->dispatchEvent(e);
  EXPECT_EQ(targetName, "inner");
  EXPECT_EQ(currentName, "outer");
}

TEST(DisplayEvents, AddedToStageOncePerPlacing) {
  auto stage = Stage::create();
  auto parent = std::make_shared<Sprite>();
  auto child = std::make_shared<Sprite>();
  parent->addChild(child);
  int added = 0, removed = 0;
  child->addEventListener(Event::ADDED_TO_STAGE, [&](Event&) { ++added; });
  child->addEventListener(Event::REMOVED_FROM_STAGE, [&](Event&) { ++removed; });

  stage->addChild(parent);  // the child comes on stage with its parent
  EXPECT_EQ(added, 1);
  stage->addChild(parent);  // moving on the same stage is no new placing
  parent->setChildIndex(child, 0);
  EXPECT_EQ(added, 1);
  auto other = std::make_shared<Sprite>();
  stage->addChild(other);
  // Unlike a move under the same parent, this counts as leaving and coming back: removed goes from
  // 0 to 1 and added from 1 to 2.
  other->addChild(child);  // moved from one on-stage parent to another
  EXPECT_EQ(added, 2);
  EXPECT_EQ(removed, 1);
  // The child goes off stage with its ancestor, though it was not itself removed from its parent.
  stage->removeChild(other);
  EXPECT_EQ(removed, 2);
  EXPECT_FALSE(child->onStage());
  EXPECT_EQ(child->stage(), nullptr);
}

TEST(DisplayEvents, EnterFrameReachesObjectsOnStageOnly) {
  auto stage = Stage::create();
  auto on = std::make_shared<Sprite>();
  auto off = std::make_shared<Sprite>();
  stage->addChild(on);
  int onCount = 0, offCount = 0;
  on->addEventListener(Event::ENTER_FRAME, [&](Event&) { ++onCount; });
  off->addEventListener(Event::ENTER_FRAME, [&](Event&) { ++offCount; });
  stage->advanceFrame();
  stage->advanceFrame();
  EXPECT_EQ(onCount, 2);
  EXPECT_EQ(offCount, 0);
}

TEST(DisplayEvents, ActivateAndDeactivateReachEveryListenerOnStage) {
  auto stage = Stage::create();
  auto a = std::make_shared<Sprite>();
  stage->addChild(a);
  std::vector<std::string> log;
  a->addEventListener(Event::ACTIVATE, [&](Event&) { log.push_back("a+"); });
  a->addEventListener(Event::DEACTIVATE, [&](Event&) { log.push_back("a-"); });
  stage->addEventListener(Event::DEACTIVATE, [&](Event&) { log.push_back("stage-"); });
  stage->deactivate();
  stage->activate();
  // The stage hears the change before its child. It has no ACTIVATE listener, so only a+ follows.
  EXPECT_EQ(log, (std::vector<std::string>{"stage-", "a-", "a+"}));
}
