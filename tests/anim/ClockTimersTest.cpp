/*
 * Checks the clock, the timers, the seeded random source and the frame step that runs timers
 * before tweens. The timer tests share a fixture whose tick advances a virtual clock and then
 * updates the timers, so they need not wait for real time. The last test uses the shared Anim
 * objects and resets them first, to be free of earlier state.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "platform/anim/Anim.hpp"

namespace {

TEST(Clock, VirtualTimeMovesOnlyWhenAdvanced) {
  rt::Clock clock;
  EXPECT_EQ(clock.now(), 0);
  clock.advance(16.5);
  clock.sync();
  // Neither a sync in virtual mode nor a negative step moves the time.
  clock.advance(-5);
  EXPECT_DOUBLE_EQ(clock.now(), 16.5);
  EXPECT_EQ(clock.millis(), 16u);
}

TEST(Clock, SwitchingToRealTimeGoesOnFromTheVirtualTime) {
  rt::Clock clock;
  clock.advance(1000);
  clock.setMode(rt::Clock::Mode::Real);
  clock.advance(5000);  // ignored in real mode
  clock.sync();
  EXPECT_GE(clock.now(), 1000);
  // Had the 5000 counted, the time would be at least 6000; the bound leaves nearly 3 s for a slow
  // run.
  EXPECT_LT(clock.now(), 4000);
  const double before = clock.now();
  clock.sync();
  EXPECT_GE(clock.now(), before);
}

struct TimersFixture : ::testing::Test {
  rt::Clock clock;
  rt::Timers timers{clock};
  std::string log;
  void tick(double ms) {
    clock.advance(ms);
    timers.update();
  }
};

TEST_F(TimersFixture, FiresOnceAtItsDueTimeInDueOrder) {
  timers.start(300, [&] { log += "b"; });
  timers.start(100, [&] { log += "a"; });
  // Due at 300 like b but started later, so it fires after b.
  timers.start(300, [&] { log += "c"; });
  tick(99);
  EXPECT_EQ(log, "");
  tick(1);
  EXPECT_EQ(log, "a");
  tick(1000);
  EXPECT_EQ(log, "abc");
  tick(1000);
  EXPECT_EQ(log, "abc");
  EXPECT_EQ(timers.pendingCount(), 0u);
}

TEST_F(TimersFixture, CancelledTimerNeverFires) {
  const rt::TimerId a = timers.start(50, [&] { log += "a"; });
  rt::TimerId b = 0;
  // b is captured by reference, so the callback sees the id assigned below; at 100 both are due,
  // and the one due at 10 runs first.
  timers.start(10, [&] { timers.cancel(b); });  // cancelled by a timer firing in the same turn
  b = timers.start(20, [&] { log += "b"; });
  timers.cancel(a);
  timers.cancel(12345);
  tick(100);
  EXPECT_EQ(log, "");
}

TEST_F(TimersFixture, ZeroDelayAndTimersStartedWhileFiringWaitForTheNextTurn) {
  // No time passes in this test: a zero delay means the next update, not an immediate call.
  timers.start(0, [&] {
    log += "a";
    timers.start(0, [&] { log += "b"; });
  });
  EXPECT_EQ(log, "");
  timers.update();
  EXPECT_EQ(log, "a");
  timers.update();
  EXPECT_EQ(log, "ab");
}

TEST_F(TimersFixture, TimerOfAnOwnerThatHasGoneIsDropped) {
  auto owner = std::make_shared<int>(1);
  timers.start(
      10, [&] { log += "owned"; }, owner);
  timers.start(10, [&] { log += "free"; });
  owner.reset();
  tick(10);
  EXPECT_EQ(log, "free");
}

TEST_F(TimersFixture, TimerObjectCancelsOnDestructionAndRestart) {
  {
    rt::Timer t(timers);
    t.start(10, [&] { log += "gone"; });
  }
  rt::Timer t(timers);
  t.start(10, [&] { log += "first"; });
  t.start(20, [&] { log += "second"; });
  EXPECT_TRUE(t.running());
  tick(30);
  EXPECT_EQ(log, "second");
  EXPECT_FALSE(t.running());
}

TEST(Random, SeededSourceRepeatsAndStaysInRange) {
  rt::Random a(42), b(42);
  std::set<std::int64_t> seen;
  for (int i = 0; i < 2000; ++i) {
    const double x = a.nextDouble();
    EXPECT_EQ(x, b.nextDouble());
    EXPECT_GE(x, 0.0);
    EXPECT_LT(x, 1.0);
    const auto n = a.nextInt(1, 12);
    EXPECT_EQ(n, b.nextInt(1, 12));
    seen.insert(n);
  }
  EXPECT_EQ(seen.size(), 12u);
  EXPECT_EQ(*seen.begin(), 1);
  EXPECT_EQ(*seen.rbegin(), 12);
  EXPECT_EQ(a.nextInt(5, 5), 5);
}

TEST(Anim, FrameFiresTimersThenTweensOnTheSharedClock) {
  rt::Anim::reset();
  std::string log;
  rt::Anim::timers().start(100, [&] { log += "timer "; });
  // Tween delays are in seconds and timer delays in milliseconds, so both fall due at 100 ms and
  // the log shows which runs first.
  rt::Anim::tweens().delayedCall(0.1, [&] { log += "call"; });
  rt::Anim::clock().advance(100);
  rt::Anim::frame();
  EXPECT_EQ(log, "timer call");
  rt::Anim::timers().start(100, [&] { log += "late"; });
  rt::Anim::reset();
  EXPECT_EQ(rt::Anim::clock().now(), 0);
  rt::Anim::clock().advance(1000);
  rt::Anim::frame();
  EXPECT_EQ(log, "timer call");
}

}  // namespace
