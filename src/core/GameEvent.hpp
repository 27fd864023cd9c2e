#pragma once

#include <any>
#include <string>

#include "platform/display/Event.hpp"

// The game's own news on the global event bus: a type and an untyped value.
class GameEvent : public rt::Event {
 public:
  // The coins or booster counts changed (a booster was bought).
  static constexpr const char* FLUSH_TIPS_NUM = "flush_tips_num";

  explicit GameEvent(std::string type, std::any value = {}, bool bubbles = false, bool cancelable = false)
      : rt::Event(std::move(type), bubbles, cancelable), value(std::move(value)) {}

  std::any value;
};
