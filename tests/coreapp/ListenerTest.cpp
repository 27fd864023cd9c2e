/*
 * Checks how event listeners are registered, switched off and released, through a manager, a
 * single record and the global bus. The tests dispatch events on a sprite or the bus and count the
 * calls or log their order. The listeners are plain structs bound by pointer and member function,
 * so that pair, together with the event name, identifies a registration. A listener must therefore
 * be taken off any target that outlives it.
 */
#include <gtest/gtest.h>

#include "core/EventListenerManager.hpp"
#include "core/GameEvent.hpp"
#include "core/GlobalDispatcher.hpp"
#include "platform/display/MouseEvent.hpp"
#include "platform/display/Sprite.hpp"

namespace {

struct Screen {
  int clicks = 0;
  void onClick(rt::Event&) { ++clicks; }
};

TEST(EventListenerManager, SameListenerAddedTwiceRunsOnceAndRemoveAllReleasesIt) {
  Screen screen;
  auto button = std::make_shared<rt::Sprite>();
  EventListenerManager elm;
  elm.add(button, "click", &screen, &Screen::onClick);
  elm.add(button, "click", &screen, &Screen::onClick);
  // The manager keeps a record for each add, so its size is 2, while the button holds the
  // identical listener once and one click counts once.
  EXPECT_EQ(elm.size(), 2u);
  rt::Event click("click");
  button->dispatchEvent(click);
  EXPECT_EQ(screen.clicks, 1);
  elm.removeAll();
  rt::Event again("click");
  button->dispatchEvent(again);
  EXPECT_EQ(screen.clicks, 1);
  EXPECT_FALSE(button->hasEventListener("click"));
  // The manager takes new listeners after removeAll.
  elm.add(button, "click", &screen, &Screen::onClick);
  rt::Event third("click");
  button->dispatchEvent(third);
  EXPECT_EQ(screen.clicks, 2);
}

TEST(EventListenerManager, LeavesListenersRegisteredDirectlyAlone) {
  Screen managed, direct;
  auto button = std::make_shared<rt::Sprite>();
  EventListenerManager elm;
  elm.add(button, "click", &managed, &Screen::onClick);
  button->addEventListener("click", &direct, &Screen::onClick);
  elm.removeAll();
  // The second call finds no records left and must do nothing, in particular not touch the
  // listener added directly to the button.
  elm.removeAll();
  rt::Event click("click");
  button->dispatchEvent(click);
  EXPECT_EQ(managed.clicks, 0);
  EXPECT_EQ(direct.clicks, 1);
}

TEST(EventListenerManager, DisableAllUnregistersEveryListenerAndKeepsItsRecords) {
  Screen screen;
  auto a = std::make_shared<rt::Sprite>();
  auto b = std::make_shared<rt::Sprite>();
  EventListenerManager elm;
  elm.add(a, "rollOver", &screen, &Screen::onClick);
  elm.add(b, "rollOver", &screen, &Screen::onClick);
  // Switching off takes the listeners off both sprites but leaves the two records in the manager;
  // it is removeAll that brings the size to 0.
  elm.disableAll();
  EXPECT_EQ(elm.size(), 2u);
  EXPECT_FALSE(a->hasEventListener("rollOver"));
  EXPECT_FALSE(b->hasEventListener("rollOver"));
  rt::Event over("rollOver");
  a->dispatchEvent(over);
  EXPECT_EQ(screen.clicks, 0);
  elm.removeAll();
  EXPECT_EQ(elm.size(), 0u);
}

TEST(ListenerRecord, ADisabledRecordListensAgainOnceEnabled) {
  Screen screen;
  auto button = std::make_shared<rt::Sprite>();
  // A record registers its listener on construction, so it starts enabled. Disabling really
  // removes it from the button rather than skipping the call, which is why hasEventListener turns
  // false.
  ListenerRecord record(button, "click", rt::EventListener(&screen, &Screen::onClick));
  EXPECT_TRUE(record.enabled());
  record.setEnabled(false);
  rt::Event first("click");
  button->dispatchEvent(first);
  EXPECT_EQ(screen.clicks, 0);
  EXPECT_FALSE(button->hasEventListener("click"));
  record.setEnabled(true);
  rt::Event second("click");
  button->dispatchEvent(second);
  EXPECT_EQ(screen.clicks, 1);
  record.setEnabled(false);
}

struct Counter {
  std::string* log;
  std::string tag;
  void onFlush(rt::Event& e) {
    // The listener is handed the base event type; the cast shows that the bus passes the GameEvent
    // through whole. Another kind of event would leave the log unchanged.
    if (auto* g = dynamic_cast<GameEvent*>(&e)) *log += tag + g->type() + " ";
  }
};

TEST(GlobalDispatcher, OneBusRunsListenersInTheOrderAdded) {
  std::string log;
  Counter first{&log, "stats:"}, second{&log, "map:"};
  auto& bus = GlobalDispatcher::dispatcher();
  EXPECT_EQ(&bus, &GlobalDispatcher::dispatcher());
  bus.addEventListener(GameEvent::FLUSH_TIPS_NUM, &first, &Counter::onFlush);
  bus.addEventListener(GameEvent::FLUSH_TIPS_NUM, &second, &Counter::onFlush);
  // Adding the first listener again neither runs it twice nor moves it behind the second, so the
  // log still reads stats, then map.
  bus.addEventListener(GameEvent::FLUSH_TIPS_NUM, &first, &Counter::onFlush);
  GameEvent event(GameEvent::FLUSH_TIPS_NUM);
  bus.dispatchEvent(event);
  EXPECT_EQ(log, "stats:flush_tips_num map:flush_tips_num ");
  // The bus is shared and lives on after this test, while both counters are locals. Left
  // registered, they would be called through dangling pointers by a later dispatch of this event.
  bus.removeEventListener(GameEvent::FLUSH_TIPS_NUM, &second, &Counter::onFlush);
  bus.removeEventListener(GameEvent::FLUSH_TIPS_NUM, &first, &Counter::onFlush);
}

}  // namespace
