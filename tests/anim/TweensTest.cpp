/*
 * Drives the tween engine with a hand-advanced clock and checks the values it leaves in fake
 * targets, so results depend on simulated time and not on the machine's speed. A test starts
 * tweens or delayed calls, lets run() step the clock and update the engine, then reads the
 * target's properties and its own callback counters. Starting values, delays, repeats and
 * overwriting are covered first, then special properties, and last what happens when targets or
 * callback owners are destroyed or tweens are ended early.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>

#include "anim/FakeTweenable.hpp"
#include "platform/anim/Tweens.hpp"

namespace {

using rt::Ease;
using rt::TweenOptions;
using rt::TweenProp;

// The clock is declared before the engine because members are built in that order and the engine
// is constructed from it.
struct TweensFixture : ::testing::Test {
  rt::Clock clock;
  rt::Tweens tweens{clock};
  std::string log;

  // Advances the clock in frames of ms, updating the engine after each.
  void run(double ms, double frame = 10) {
    // The last step is cut to what remains, so run(300, 7) makes 42 steps of 7 ms and one of 6.
    // The 1e-9 margin keeps a rounding remainder in t from adding an extra, almost empty frame.
    for (double t = 0; t < ms - 1e-9; t += frame) {
      clock.advance(std::min(frame, ms - t));
      tweens.update();
    }
  }
  std::shared_ptr<FakeTweenable> make(std::map<std::string, double, std::less<>> p) {
    return std::make_shared<FakeTweenable>(std::move(p));
  }
};

TEST_F(TweensFixture, ToMovesAlongTheEaseAndCompletesOnce) {
  auto obj = make({{"x", 0}, {"y", 50}});
  int completions = 0, updates = 0;
  tweens.to(
      obj, 1, {{"x", 100}, {"y", 0}},
      TweenOptions().ease(Ease::linear()).onUpdate([&] { ++updates; }).onComplete([&] { ++completions; }));
  run(500, 100);
  EXPECT_DOUBLE_EQ((*obj)["x"], 50);
  EXPECT_DOUBLE_EQ((*obj)["y"], 25);
  // The tween ends on the fifth of these six frames. The sixth must call nothing, which is why
  // updates stops at 5 + 5 = 10.
  run(600, 100);
  EXPECT_DOUBLE_EQ((*obj)["x"], 100);
  EXPECT_DOUBLE_EQ((*obj)["y"], 0);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(updates, 10);
  EXPECT_EQ(tweens.count(), 0u);
}

TEST_F(TweensFixture, WholeNumberTargetsNeedNoCasts) {
  auto clip = make({{"frame", 1}});
  const std::uint32_t lastFrame = 24;
  const int half = 12;
  // Signed and unsigned integers go in directly as property values; that this compiles is half of
  // the test.
  tweens.fromTo(clip, 1, {{"frame", half}}, {{"frame", lastFrame}});
  run(1000);
  EXPECT_EQ((*clip)["frame"], 24);
}

TEST_F(TweensFixture, DefaultEaseIsQuadraticOut) {
  auto obj = make({{"alpha", 0}});
  tweens.to(obj, 1, {{"alpha", 1}});
  // One frame of 500 ms lands at half time, where quadratic out gives 1 - (1 - 0.5)^2 = 0.75.
  run(500, 500);
  EXPECT_DOUBLE_EQ((*obj)["alpha"], 0.75);
}

TEST_F(TweensFixture, DelayedToReadsItsStartWhenTheDelayEnds) {
  auto obj = make({{"x", 0}});
  tweens.to(obj, 1, {{"x", 100}}, TweenOptions().delay(0.5).ease(Ease::linear()));
  run(400);
  EXPECT_DOUBLE_EQ((*obj)["x"], 0);
  obj->props["x"] = 50;  // moved by someone else during the delay
  // The delay ends at 500 ms and this run stops at 1000 ms, so the tween is half done: 50 + (100 -
  // 50) * 0.5 = 75. A start read at creation would give 50 instead.
  run(600, 100);         // half a second into the tween
  EXPECT_NEAR((*obj)["x"], 75, 1e-9);
}

TEST_F(TweensFixture, FromShowsItsStartAtOnceEvenWhileDelayed) {
  auto button = make({{"x", 120}});
  tweens.from(button, 2, {{"x", -300}}, TweenOptions().delay(1.5).ease(Ease::elasticOut(420, 0.3)));
  EXPECT_DOUBLE_EQ((*button)["x"], -300);
  // Stops exactly where the delay ends, with no tween time elapsed, so the start value must still
  // stand. The next 2000 ms cover the whole tween back to 120, the value x had when from() was
  // called.
  run(1500);
  EXPECT_DOUBLE_EQ((*button)["x"], -300);
  run(2000);
  EXPECT_DOUBLE_EQ((*button)["x"], 120);
}

TEST_F(TweensFixture, FromToStartsAtTheFirstValuesAndEndsAtTheSecond) {
  auto obj = make({{"frame", 7}});
  tweens.fromTo(obj, 1, {{"frame", 1}}, {{"frame", 11}}, TweenOptions().ease(Ease::linear()));
  // The clock has not moved yet: fromTo writes its first value during the call, replacing the 7.
  EXPECT_DOUBLE_EQ((*obj)["frame"], 1);
  run(1000, 100);
  EXPECT_DOUBLE_EQ((*obj)["frame"], 11);
}

TEST_F(TweensFixture, RepeatRunsAgainAndForeverNeverCompletes) {
  auto counted = make({{"x", 0}});
  auto steam = make({{"frame", 1}});
  int done = 0;
  // repeat(2) means two runs after the first, three in all, so completion is due at 3 s and not at
  // the end of each run.
  tweens.to(counted, 1, {{"x", 10}},
            TweenOptions().ease(Ease::linear()).repeat(2).onComplete([&] { ++done; }));
  tweens.fromTo(steam, 1.5, {{"frame", 1}}, {{"frame", 31}},
                TweenOptions().ease(Ease::linear()).repeat(rt::Tween::FOREVER).onComplete([&] { ++done; }));
  run(2500, 100);
  EXPECT_DOUBLE_EQ((*counted)["x"], 5);  // half-way through its third run
  EXPECT_EQ(done, 0);
  // Takes the time to 3.1 s, just past the end of the third run.
  run(600, 100);
  EXPECT_DOUBLE_EQ((*counted)["x"], 10);
  EXPECT_EQ(done, 1);
  run(30000, 100);
  EXPECT_EQ(done, 1);
  EXPECT_TRUE(tweens.isTweening(steam.get()));
}

TEST_F(TweensFixture, KillTweensOfWithAndWithoutCompleting) {
  struct Case {
    bool complete;
    double x;
    int completions;
  };
  // A quarter of the way along a linear ease x is 25. A plain kill freezes it there without the
  // callback, while a completing kill jumps to 100 and calls it once.
  for (const Case c : {Case{false, 25, 0}, Case{true, 100, 1}}) {
    auto obj = make({{"x", 0}});
    auto other = make({{"x", 0}});
    int completions = 0;
    tweens.to(obj, 1, {{"x", 100}}, TweenOptions().ease(Ease::linear()).onComplete([&] { ++completions; }));
    tweens.to(other, 1, {{"x", 100}}, TweenOptions().ease(Ease::linear()));
    run(250, 250);
    tweens.killTweensOf(obj, c.complete);
    EXPECT_DOUBLE_EQ((*obj)["x"], c.x) << c.complete;
    run(1000, 250);
    EXPECT_DOUBLE_EQ((*obj)["x"], c.x) << c.complete;
    EXPECT_EQ(completions, c.completions) << c.complete;
    EXPECT_DOUBLE_EQ((*other)["x"], 100) << "other targets run on";
  }
}

TEST_F(TweensFixture, KillWithCompleteKeepsTweensThatTheCompletionStarts) {
  // A blink: complete what runs on the clip, then start again from frame 1.
  auto clip = make({{"frame", 5}});
  tweens.to(clip, 1, {{"frame", 10}}, TweenOptions().onComplete([&] {
    tweens.to(clip, 1, {{"frame", 20}});
  }));
  // The callback runs inside this call and adds a tween to the same clip. The kill must cover only
  // the tweens that existed before it, or the new one to 20 would be lost.
  tweens.killTweensOf(clip, true);
  EXPECT_DOUBLE_EQ((*clip)["frame"], 10);
  EXPECT_TRUE(tweens.isTweening(clip.get()));
  run(1000);
  EXPECT_DOUBLE_EQ((*clip)["frame"], 20);
}

TEST_F(TweensFixture, CompleteAllEndsEverythingAndKillsWhatCompletionsStart) {
  auto message = make({{"frame", 1}});
  auto fader = make({{"alpha", 0}});
  int next = 0, called = 0, late = 0;
  // The messages panel moves on to its next message when one ends.
  tweens.to(message, 2, {{"frame", 40}}, TweenOptions().onComplete([&] {
    ++next;
    tweens.to(message, 2, {{"frame", 80}});
    tweens.delayedCall(0.1, [&] { ++late; });
  }));
  tweens.to(fader, 0.5, {{"alpha", 1}}, TweenOptions().delay(3));
  tweens.delayedCall(5, [&] { ++called; });
  // Only the message tween is under way after this; the fader and the 5 s call are still waiting
  // out their delays, and completeAll must finish them too.
  run(100);
  tweens.completeAll();
  EXPECT_DOUBLE_EQ((*message)["frame"], 40);
  EXPECT_DOUBLE_EQ((*fader)["alpha"], 1);
  EXPECT_EQ(next, 1);
  EXPECT_EQ(called, 1);
  EXPECT_EQ(tweens.count(), 0u);
  // Long enough for the tween to 80 and the 0.1 s call to show themselves had they survived
  // completeAll.
  run(10000, 100);
  EXPECT_DOUBLE_EQ((*message)["frame"], 40);
  EXPECT_EQ(late, 0);
}

TEST_F(TweensFixture, NewTweenOfAPropertyReplacesTheRunningOne) {
  auto road = make({{"y", 0}, {"alpha", 1}});
  int firstDone = 0;
  tweens.to(road, 0.7, {{"y", 853}}, TweenOptions().onComplete([&] { ++firstDone; }));
  auto fade = tweens.to(road, 1, {{"alpha", 0}});
  run(300);
  // Takes over y at 300 ms and ends at 1000 ms. The replaced tween is dropped without its
  // completion callback, so firstDone stays 0.
  tweens.to(road, 0.7, {{"y", 1706}});
  run(1000);
  EXPECT_DOUBLE_EQ((*road)["y"], 1706);
  EXPECT_EQ(firstDone, 0);
  EXPECT_DOUBLE_EQ((*road)["alpha"], 0) << "a tween of another property is left alone";
  // Without overwrite both run.
  tweens.to(road, 1, {{"y", 0}});
  tweens.to(road, 1, {{"y", 0}}, TweenOptions().overwrite(false));
  EXPECT_EQ(tweens.tweensOf(road.get()).size(), 2u);
}

TEST_F(TweensFixture, DelayedTweenOfThePropertyWaitsForItsTurn) {
  // The head turns back to the centre frame, then on to a label: two tweens of "frame" made
  // together, the second delayed by the first one's length.
  auto head = make({{"frame", 20}});
  head->labels = {{"turn_end", 40}};
  tweens.to(head, 0.2, {{"frame", 10}}, TweenOptions().ease(Ease::linear()));
  // Overwriting is on by default, yet this tween must not stop the first one while it waits. It
  // starts from 10 at 200 ms, so halfway through, at 350 ms, the frame is 10 + (40 - 10) * 0.5 =
  // 25.
  tweens.to(head, 0.3, {TweenProp::frameLabel("turn_end")}, TweenOptions().delay(0.2).ease(Ease::linear()));
  run(100);
  EXPECT_EQ((*head)["frame"], 15) << "the first tween runs on";
  run(100);
  EXPECT_EQ((*head)["frame"], 10);
  run(150);
  EXPECT_EQ((*head)["frame"], 25) << "the second starts where the first ended";
  run(200);
  EXPECT_EQ((*head)["frame"], 40);
}

TEST_F(TweensFixture, AutoAlphaHidesAtZeroAndShowsAboveIt) {
  auto ice = make({{"alpha", 1}, {"visible", 1}});
  // The fake has no property named autoAlpha; the engine turns it into writes of alpha and
  // visible. Visible stays 1 until alpha reaches 0.
  tweens.to(ice, 1, {{"autoAlpha", 0}});
  run(500);
  EXPECT_EQ((*ice)["visible"], 1);
  run(500);
  EXPECT_EQ((*ice)["alpha"], 0);
  EXPECT_EQ((*ice)["visible"], 0);
  tweens.to(ice, 1, {{"autoAlpha", 1}});
  // A single 10 ms frame is enough: visible must return as soon as alpha leaves 0, not at the end
  // of the tween.
  run(10);
  EXPECT_GT((*ice)["alpha"], 0);
  EXPECT_EQ((*ice)["visible"], 1);
  // A from-tween from 0 hides at once.
  tweens.from(ice, 1, {{"autoAlpha", 0}});
  EXPECT_EQ((*ice)["visible"], 0);
}

TEST_F(TweensFixture, FrameTweensStepThroughWholeFramesAndFindLabels) {
  auto clip = make({{"frame", 1}});
  clip->labels = {{"turn_start", 3}, {"turn_end", 9}};
  tweens.fromTo(clip, 0.3, {TweenProp::frameLabel("turn_start")}, {TweenProp::frameLabel("turn_end")},
                TweenOptions().ease(Ease::linear()));
  // Six frames in 300 ms make about 0.14 of a frame per 7 ms update, so consecutive writes may
  // repeat a number but never skip one forward.
  run(300, 7);
  ASSERT_FALSE(clip->frameWrites.empty());
  EXPECT_EQ(clip->frameWrites.front(), 3);
  EXPECT_EQ(clip->frameWrites.back(), 9);
  for (std::size_t i = 0; i < clip->frameWrites.size(); ++i) {
    EXPECT_EQ(clip->frameWrites[i], std::floor(clip->frameWrites[i]));
    if (i > 0) {
      EXPECT_LE(clip->frameWrites[i] - clip->frameWrites[i - 1], 1);
    }
  }
  // An unknown label leaves the frame alone.
  tweens.to(clip, 0.3, {TweenProp::frameLabel("nowhere")});
  run(300);
  EXPECT_EQ((*clip)["frame"], 9);
}

TEST_F(TweensFixture, RoundedValuesCountInWholeNumbers) {
  auto counter = make({{"number", 0}});
  std::vector<double> shown;
  tweens.to(counter, 1.6, {{"number", 40}},
            TweenOptions().delay(0.5).roundValues().onUpdate([&] { shown.push_back((*counter)["number"]); }));
  // Covers the 0.5 s delay plus the 1.6 s tween exactly. Steps of about 28.57 ms fall between
  // whole numbers, so unrounded values would fail the check below.
  run(2100, 1000.0 / 35);
  ASSERT_FALSE(shown.empty());
  for (double v : shown) EXPECT_EQ(v, std::floor(v));
  EXPECT_EQ(shown.back(), 40);
}

TEST_F(TweensFixture, TweenOfADestroyedTargetDoesNothing) {
  auto ball = make({{"x", 0}});
  FakeTweenable* raw = ball.get();
  int calls = 0;
  tweens.to(ball, 1, {{"x", 100}},
            TweenOptions()
                .onUpdate([&] {
                  // Changes nothing but touches the target through a raw pointer, so it is valid
                  // only while the target lives. The engine must not call it after the reset.
                  raw->props["x"] += 0;
                  ++calls;
                })
                .onComplete([&] {
                  raw->props["x"] = 1;
                  ++calls;
                }));
  // Without overwrite(false) this would replace the first tween of x, and only one tween would be
  // left to test.
  tweens.from(ball, 1, {{"x", 5}}, TweenOptions().overwrite(false).onComplete([&] { ++calls; }));
  run(100);
  // The first 100 ms already produced update calls, so the later checks compare with this count
  // and not with 0.
  const int before = calls;
  // Drops the only owner held by the test. If the engine kept the target alive, the tweens would
  // run on and the count would grow.
  ball.reset();
  run(2000);
  EXPECT_EQ(calls, before);
  EXPECT_EQ(tweens.count(), 0u);
  // Completing all after the board is gone touches nothing either.
  auto rope = make({{"frame", 1}});
  raw = rope.get();
  tweens.to(rope, 0.5, {{"frame", 12}}, TweenOptions().onComplete([&] {
    raw->props["frame"] = 0;
    ++calls;
  }));
  rope.reset();
  tweens.completeAll();
  EXPECT_EQ(calls, before);
}

TEST_F(TweensFixture, CallbacksOfAnOwnerThatHasGoneAreDropped) {
  auto clip = make({{"frame", 1}});
  auto rope = std::make_shared<int>(0);
  int* marks = rope.get();
  int free = 0;
  // The callback is tied to rope, not to the clip it moves. Once rope is gone marks dangles, so
  // the callback must be skipped while the tween itself still reaches 12.
  tweens.to(clip, 0.5, {{"frame", 12}}, TweenOptions().onComplete([marks] { ++*marks; }).owner(rope));
  tweens.delayedCall(
      0.2, [marks] { ++*marks; }, rope);
  tweens.delayedCall(0.2, [&] { ++free; });
  rope.reset();
  run(1000);
  EXPECT_DOUBLE_EQ((*clip)["frame"], 12) << "the clip itself still moves";
  EXPECT_EQ(free, 1);
}

TEST_F(TweensFixture, KillTweensWhereReachesAWholeGroup) {
  auto head = make({{"frame", 1}});
  auto arm = make({{"rotation", 0}});
  auto outside = make({{"x", 0}});
  // Each target holds one property, so the first key of its map is the one to tween: frame,
  // rotation or x.
  for (auto& obj : {head, arm, outside}) tweens.to(obj, 1, {{obj->props.begin()->first, 10}});
  run(500);
  const std::set<const rt::Tweenable*> character{head.get(), arm.get()};
  tweens.killTweensWhere([&](const rt::Tweenable& t) { return character.count(&t) > 0; });
  // Taken after the kill, midway through the tween, so that any later movement of the head shows
  // as a difference.
  const double headNow = (*head)["frame"];
  run(1000);
  EXPECT_EQ((*head)["frame"], headNow);
  EXPECT_LT((*arm)["rotation"], 10);
  EXPECT_EQ((*outside)["x"], 10);
}

TEST_F(TweensFixture, HandleCompletesKillsAndTellsTimeLeft) {
  auto obj = make({{"x", 0}});
  auto h = tweens.to(obj, 1, {{"x", 10}}, TweenOptions().delay(0.5));
  run(750, 250);
  // The time left includes the delay: 0.5 + 1 - 0.75 = 0.75 s.
  EXPECT_NEAR(h.timeLeft(), 0.75, 1e-9);
  h.complete();
  EXPECT_FALSE(h.active());
  EXPECT_EQ((*obj)["x"], 10);
  EXPECT_EQ(h.timeLeft(), 0);
  auto k = tweens.to(obj, 1, {{"x", 20}});
  // Killed before any update, so x keeps the 10 that complete() left.
  k.kill();
  run(2000);
  EXPECT_EQ((*obj)["x"], 10);
}

TEST_F(TweensFixture, DelayedCallRunsOnceAfterItsDelay) {
  int calls = 0;
  tweens.delayedCall(0.3, [&] { ++calls; });
  // Stops 10 ms short of the delay; the next run ends 10 ms past it.
  run(290);
  EXPECT_EQ(calls, 0);
  run(20);
  EXPECT_EQ(calls, 1);
  run(1000);
  EXPECT_EQ(calls, 1);
}

}  // namespace
