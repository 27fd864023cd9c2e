/*
 * Pins down the order and lifetime rules of rt::Signal, mostly by adding, removing or dispatching
 * from inside a running listener. Listeners append to a log or bump a counter held by the test,
 * and the expectations read these after dispatch to tell who ran and in which order.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/signal/Signal.hpp"

namespace {

struct Listener {
  // Borrowed from the test and shared by its listeners, so the order of the entries is the order
  // of the calls.
  std::string* log;
  std::string tag;
  void onValue(int v) { *log += tag + std::to_string(v); }
};

TEST(Signal, NewestListenerRunsFirst) {
  std::string log;
  Listener a{&log, "a"}, b{&log, "b"};
  rt::Signal<int> s;
  s.add(&a, &Listener::onValue);
  s.add(&b, &Listener::onValue);
  s.dispatch(1);
  EXPECT_EQ(log, "b1a1");
}

TEST(Signal, AddingTwiceKeepsOneRegistration) {
  std::string log;
  Listener a{&log, "a"};
  rt::Signal<int> s;
  s.add(&a, &Listener::onValue);
  s.add(&a, &Listener::onValue);
  s.dispatch(2);
  EXPECT_EQ(log, "a2");
  // A single remove has to silence the listener, which shows that the second add left no duplicate
  // behind.
  s.remove(&a, &Listener::onValue);
  s.dispatch(3);
  EXPECT_EQ(log, "a2");
}

TEST(Signal, DispatchRunsOverTheListAsItStoodAtTheStart) {
  rt::Signal<> s;
  int added = 0, first = 0;
  s.add([&] {
    ++first;
    s.add([&] { ++added; });
  });
  s.dispatch();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(added, 0);
  // Runs the listener added last time and adds one more, which waits in turn, so added is 1 and
  // not 2.
  s.dispatch();
  EXPECT_EQ(added, 1);
}

TEST(Signal, ListenerRemovedDuringDispatchDoesNotRunLater) {
  rt::Signal<> s;
  int ran = 0;
  auto older = s.add([&] { ++ran; });
  s.add([&] { s.remove(older); });  // newest runs first and removes the older one
  s.dispatch();
  EXPECT_EQ(ran, 0);
}

TEST(Signal, AddOnceRunsOnceEvenWhenDispatchedFromItself) {
  rt::Signal<> s;
  int ran = 0;
  s.addOnce([&] {
    ++ran;
    // The listener must already be off the list here, or this call would recurse without end.
    s.dispatch();
  });
  s.dispatch();
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(s.numListeners(), 0u);
}

}  // namespace

namespace {

// A board object whose handler destroys it while its own signal is dispatching.
struct SignalOwner {
  rt::Signal<> gone;
};

TEST(Signal, ListenerMayDestroyTheSignalsOwnerDuringDispatch) {
  auto owner = std::make_unique<SignalOwner>();
  int later = 0;
  owner->gone.addOnce([&] { ++later; });
  owner->gone.addOnce([&] { owner.reset(); });  // newest: runs first
  owner->gone.dispatch();
  EXPECT_EQ(owner, nullptr);
  EXPECT_EQ(later, 1) << "the rest of the snapshot still runs";
}

TEST(Signal, OnceListenerCanBeAddedAgainAfterItRan) {
  rt::Signal<int> s;
  struct L {
    int n = 0;
    void on(int) { ++n; }
  } l;
  s.addOnce(&l, &L::on);
  s.dispatch(1);
  EXPECT_EQ(s.numListeners(), 0u);
  s.addOnce(&l, &L::on);
  s.dispatch(2);
  EXPECT_EQ(l.n, 2);
}

}  // namespace
