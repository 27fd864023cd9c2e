#pragma once
// A callback for events with an identity, so that it can be removed again: an object and one of
// its member functions (the same pair is the same listener), or a free function with a token
// made once at construction (copies of the EventListener are the same listener).
#include <cstdint>
#include <cstring>
#include <functional>
#include <type_traits>

#include "platform/display/Event.hpp"
#include "platform/signal/Signal.hpp"

namespace rt {

class EventListener {
 public:
  // obj->method(event); the method may take Event& or a derived event class, in which case
  // events of other classes are not passed to it.
  template <typename T, typename C, typename E>
  EventListener(T* obj, void (C::*method)(E&)) {
    static_assert(std::is_base_of_v<Event, E>);
    static_assert(std::is_base_of_v<C, T>, "the member must belong to the object's class or a base of it");
    static_assert(sizeof(method) <= sizeof(SlotKey::member));
    C* self = obj;  // the same object seen as the member's class, whatever pointer type is used
    key_.object = self;
    std::memcpy(key_.member, &method, sizeof(method));
    callback_ = [self, method](Event& e) {
      if constexpr (std::is_same_v<E, Event>) {
        (self->*method)(e);
      } else if (auto* typed = dynamic_cast<E*>(&e)) {
        (self->*method)(*typed);
      }
    };
  }
  // A free callback; its identity is a fresh token.
  explicit EventListener(std::function<void(Event&)> callback);

  bool operator==(const EventListener& other) const { return key_ == other.key_; }
  void operator()(Event& e) const { callback_(e); }
  const SlotKey& key() const { return key_; }
  // The object of an object-and-member listener (null for a free callback).
  const void* object() const { return key_.object; }

 private:
  SlotKey key_;
  std::function<void(Event&)> callback_;
};

}  // namespace rt
