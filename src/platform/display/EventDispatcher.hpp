#pragma once
// Something events are sent to. Listeners are kept per event type and phase (capture or not),
// ordered by priority, higher first, and by the order of adding at equal priority. Adding a
// listener that is already registered for that type and phase keeps the one registration (and
// its priority); removing one that is not registered does nothing. Listeners added or removed
// while an event is being dispatched do not change who runs for that event, except that a
// removed listener that has not run yet is skipped.
//
// Used on its own it sends events only to its own listeners (the game's global event bus);
// display objects add the capture and bubble phases along the display list.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/Event.hpp"
#include "platform/display/EventListener.hpp"

namespace rt {

class EventDispatcher {
 public:
  EventDispatcher() = default;
  virtual ~EventDispatcher() = default;
  EventDispatcher(const EventDispatcher&) = delete;
  EventDispatcher& operator=(const EventDispatcher&) = delete;

  static constexpr int DEFAULT_PRIORITY = 0;

  void addEventListener(const std::string& type, const EventListener& listener, bool useCapture = false,
                        int priority = DEFAULT_PRIORITY);
  template <typename T, typename C, typename E>
  void addEventListener(const std::string& type, T* obj, void (C::*method)(E&), bool useCapture = false,
                        int priority = DEFAULT_PRIORITY) {
    addEventListener(type, EventListener(obj, method), useCapture, priority);
  }
  // A free callback; keep the returned listener to remove it.
  EventListener addEventListener(const std::string& type, std::function<void(Event&)> callback,
                                 bool useCapture = false, int priority = DEFAULT_PRIORITY);

  void removeEventListener(const std::string& type, const EventListener& listener, bool useCapture = false);
  template <typename T, typename C, typename E>
  void removeEventListener(const std::string& type, T* obj, void (C::*method)(E&), bool useCapture = false) {
    removeEventListener(type, EventListener(obj, method), useCapture);
  }
  // Removes every listener of this object (object-and-member listeners of `obj`).
  void removeEventListenersOf(const void* obj);
  void removeAllEventListeners();

  bool hasEventListener(std::string_view type) const;
  // Whether this object or, for display objects, an ancestor listens for the type.
  virtual bool willTrigger(const std::string& type) const { return hasEventListener(type); }
  std::size_t numEventListeners(std::string_view type) const;

  // Sends the event; returns false when a listener prevented its default action.
  virtual bool dispatchEvent(Event& event);

 protected:
  // Runs this object's listeners for the event's type in one phase (capture or not), with this
  // object as the current target.
  void notifyListeners(Event& event, bool capture);
  static void beginDispatch(Event& event, EventDispatcher* target);
  static void setPhase(Event& event, Event::Phase phase) { event.phase_ = phase; }

 private:
  struct Registration {
    EventListener listener;
    bool capture = false;
    int priority = DEFAULT_PRIORITY;
    bool alive = true;
  };
  using List = std::vector<std::shared_ptr<Registration>>;
  std::map<std::string, List, std::less<>> listeners_;
};

}  // namespace rt
