#include "platform/display/EventDispatcher.hpp"

#include <algorithm>

namespace rt {

void EventDispatcher::addEventListener(const std::string& type, const EventListener& listener,
                                       bool useCapture, int priority) {
  auto& list = listeners_[type];
  for (const auto& reg : list)
    if (reg->alive && reg->capture == useCapture && reg->listener == listener) return;
  auto reg = std::make_shared<Registration>(Registration{listener, useCapture, priority, true});
  // After every registration of the same or a higher priority.
  auto pos = std::find_if(list.begin(), list.end(), [&](const auto& r) { return r->priority < priority; });
  list.insert(pos, std::move(reg));
}

EventListener EventDispatcher::addEventListener(const std::string& type, std::function<void(Event&)> callback,
                                                bool useCapture, int priority) {
  EventListener listener(std::move(callback));
  addEventListener(type, listener, useCapture, priority);
  return listener;
}

void EventDispatcher::removeEventListener(const std::string& type, const EventListener& listener,
                                          bool useCapture) {
  auto it = listeners_.find(type);
  if (it == listeners_.end()) return;
  auto& list = it->second;
  for (auto& reg : list)
    if (reg->capture == useCapture && reg->listener == listener) reg->alive = false;
  std::erase_if(list, [](const auto& r) { return !r->alive; });
  if (list.empty()) listeners_.erase(it);
}

void EventDispatcher::removeEventListenersOf(const void* obj) {
  if (!obj) return;
  for (auto it = listeners_.begin(); it != listeners_.end();) {
    for (auto& reg : it->second)
      if (reg->listener.object() == obj) reg->alive = false;
    std::erase_if(it->second, [](const auto& r) { return !r->alive; });
    it = it->second.empty() ? listeners_.erase(it) : std::next(it);
  }
}

void EventDispatcher::removeAllEventListeners() {
  for (auto& [type, list] : listeners_)
    for (auto& reg : list) reg->alive = false;
  listeners_.clear();
}

bool EventDispatcher::hasEventListener(std::string_view type) const {
  auto it = listeners_.find(type);
  return it != listeners_.end() && !it->second.empty();
}

std::size_t EventDispatcher::numEventListeners(std::string_view type) const {
  auto it = listeners_.find(type);
  return it == listeners_.end() ? 0 : it->second.size();
}

void EventDispatcher::beginDispatch(Event& event, EventDispatcher* target) {
  event.target_ = target;
  event.stopped_ = event.stoppedNow_ = false;
}

bool EventDispatcher::dispatchEvent(Event& event) {
  beginDispatch(event, this);
  setPhase(event, Event::Phase::AtTarget);
  notifyListeners(event, false);
  setPhase(event, Event::Phase::None);
  event.currentTarget_ = nullptr;
  return !event.isDefaultPrevented();
}

void EventDispatcher::notifyListeners(Event& event, bool capture) {
  auto it = listeners_.find(event.type());
  if (it == listeners_.end()) return;
  // The list as it stands now; registrations removed meanwhile are skipped.
  List snapshot = it->second;
  event.currentTarget_ = this;
  for (const auto& reg : snapshot) {
    if (!reg->alive || reg->capture != capture) continue;
    // Keep the listener alive while it runs, even if it removes itself.
    EventListener listener = reg->listener;
    listener(event);
    if (event.stoppedNow_) break;
  }
}

}  // namespace rt
