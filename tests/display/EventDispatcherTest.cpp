/*
 * Exercises listener registration and dispatch on a dispatcher that belongs to no display tree.
 * Listeners are either an object with a member function or a callback wrapped in EventListener,
 * and the tests pin when two of them count as the same one, since both duplicate registration and
 * removal depend on it. Others cover priority, changes to the list during a dispatch, and handlers
 * that take a derived event class.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/EventDispatcher.hpp"

using rt::Event;
using rt::EventDispatcher;
using rt::EventListener;

namespace {

// Two handlers on one object let a test tell the object's identity from the member's. The log is
// borrowed and must outlive the recorder's calls.
struct Recorder {
  std::vector<std::string>* log;
  std::string name;
  void onEvent(Event&) { log->push_back(name); }
  void onOther(Event&) { log->push_back(name + "-other"); }
};

}  // namespace

TEST(EventDispatcher, HigherPriorityFirstThenInOrderOfAdding) {
  std::vector<std::string> log;
  EventDispatcher bus;
  Recorder a{&log, "a"}, b{&log, "b"}, c{&log, "c"}, d{&log, "d"};
  bus.addEventListener("flush_tips_num", &a, &Recorder::onEvent);
  // The last argument is the priority. b and d share 5 and run first in order of adding; a and c
  // follow with the default.
  bus.addEventListener("flush_tips_num", &b, &Recorder::onEvent, false, 5);
  bus.addEventListener("flush_tips_num", &c, &Recorder::onEvent);
  bus.addEventListener("flush_tips_num", &d, &Recorder::onEvent, false, 5);
  Event e("flush_tips_num");
  bus.dispatchEvent(e);
  EXPECT_EQ(log, (std::vector<std::string>{"b", "d", "a", "c"}));
  EXPECT_EQ(e.target(), &bus);
}

TEST(EventDispatcher, SameObjectAndMemberRegisteredTwiceRunsOnce) {
  std::vector<std::string> log;
  EventDispatcher bus;
  Recorder a{&log, "a"};
  bus.addEventListener("x", &a, &Recorder::onEvent);
  bus.addEventListener("x", &a, &Recorder::onEvent);
  bus.addEventListener("x", &a, &Recorder::onOther);  // another member is another listener
  Event e("x");
  bus.dispatchEvent(e);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "a-other"}));
  // One removal takes the single registration away; a second one does nothing.
  bus.removeEventListener("x", &a, &Recorder::onEvent);
  bus.removeEventListener("x", &a, &Recorder::onEvent);
  log.clear();
  bus.dispatchEvent(e);
  EXPECT_EQ(log, (std::vector<std::string>{"a-other"}));
}

TEST(EventDispatcher, FreeCallbackKeepsItsIdentityAcrossCopies) {
  EventDispatcher bus;
  int calls = 0;
  EventListener listener([&](Event&) { ++calls; });
  // A copy counts as the same listener: adding both gives one call, and removing the copy takes
  // the original off.
  EventListener copy = listener;
  bus.addEventListener("x", listener);
  bus.addEventListener("x", copy);
  Event e("x");
  bus.dispatchEvent(e);
  EXPECT_EQ(calls, 1);
  bus.removeEventListener("x", copy);
  EXPECT_FALSE(bus.hasEventListener("x"));
  // An unknown listener and an unknown type are no faults.
  bus.removeEventListener("x", EventListener([](Event&) {}));
  bus.removeEventListener("never", listener);
}

TEST(EventDispatcher, RemovalDuringDispatchSkipsListenersNotYetRun) {
  EventDispatcher bus;
  std::vector<std::string> log;
  EventListener second([&](Event&) { log.push_back("second"); });
  // The callback needs its own listener to remove itself. The pointer is captured by reference and
  // must be set before the dispatch, as it is null until then.
  EventListener* firstPtr = nullptr;
  EventListener first([&](Event&) {
    log.push_back("first");
    bus.removeEventListener("x", *firstPtr);  // itself
    // Removal takes effect at once, even for a listener this run has still to reach.
    bus.removeEventListener("x", second);
    // An addition waits for the next dispatch, so "added" shows up only in the second log.
    bus.addEventListener("x", [&](Event&) { log.push_back("added"); });
  });
  firstPtr = &first;
  bus.addEventListener("x", first);
  bus.addEventListener("x", second);
  Event e("x");
  bus.dispatchEvent(e);
  EXPECT_EQ(log, (std::vector<std::string>{"first"}));
  log.clear();
  bus.dispatchEvent(e);
  EXPECT_EQ(log, (std::vector<std::string>{"added"}));
}

TEST(EventDispatcher, StopImmediatePropagationEndsTheRun) {
  EventDispatcher bus;
  std::vector<int> log;
  bus.addEventListener("x", [&](Event& e) {
    log.push_back(1);
    // Stronger than stopPropagation: the remaining listeners of the same object are dropped too.
    e.stopImmediatePropagation();
  });
  bus.addEventListener("x", [&](Event&) { log.push_back(2); });
  Event e("x");
  bus.dispatchEvent(e);
  EXPECT_EQ(log, std::vector<int>{1});
}

namespace {
// Carries the same type string as the plain Event used below, so only the C++ class tells them
// apart.
struct ValueEvent : Event {
  ValueEvent(int v) : Event("value"), value(v) {}
  int value;
};
struct TypedListener {
  int seen = 0;
  void onValue(ValueEvent& e) { seen = e.value; }
};
}  // namespace

TEST(EventDispatcher, MemberTakingDerivedEventGetsOnlyThatClass) {
  EventDispatcher bus;
  TypedListener t;
  bus.addEventListener("value", &t, &TypedListener::onValue);
  // The type string matches, but the handler must not be called: it would read value from an
  // object that has none.
  Event plain("value");
  bus.dispatchEvent(plain);
  EXPECT_EQ(t.seen, 0);
  ValueEvent v(7);
  bus.dispatchEvent(v);
  EXPECT_EQ(t.seen, 7);
}

namespace {
struct BaseHandler {
  int calls = 0;
  void onPing(Event&) { ++calls; }
};
struct DerivedHandler : BaseHandler {};
}  // namespace

TEST(EventDispatcher, MemberOfABaseClassKeepsOneIdentity) {
  EventDispatcher bus;
  DerivedHandler h;
  bus.addEventListener("ping", &h, &BaseHandler::onPing);
  // The same object and member, reached through a base pointer, must be recognised as a duplicate;
  // otherwise calls would be 2.
  bus.addEventListener("ping", static_cast<BaseHandler*>(&h), &BaseHandler::onPing);
  Event e("ping");
  bus.dispatchEvent(e);
  EXPECT_EQ(h.calls, 1);
  // onPing is declared in the base, so this expression has the base's member pointer type and
  // finds the registration made above.
  bus.removeEventListener("ping", &h, &DerivedHandler::onPing);
  EXPECT_FALSE(bus.hasEventListener("ping"));
}
