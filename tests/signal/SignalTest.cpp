#include "platform/signal/Signal.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Listener {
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
    s.dispatch();
  });
  s.dispatch();
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(s.numListeners(), 0u);
}

}  // namespace
