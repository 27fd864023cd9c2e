#pragma once

#include <memory>

#include "platform/display/EventDispatcher.hpp"

// The application's one event dispatcher, for news between objects that do not know each other.
class GlobalDispatcher {
 public:
  // Made on first use; every later use gets the same one.
  static rt::EventDispatcher& dispatcher();

 private:
  static std::unique_ptr<rt::EventDispatcher> _dispatcher;
};
