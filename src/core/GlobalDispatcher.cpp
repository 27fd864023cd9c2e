/*
 * The static pointer owns the dispatcher, which lives until the program exits.
 */
#include "core/GlobalDispatcher.hpp"

std::unique_ptr<rt::EventDispatcher> GlobalDispatcher::_dispatcher;

rt::EventDispatcher& GlobalDispatcher::dispatcher() {
  if (!_dispatcher) _dispatcher = std::make_unique<rt::EventDispatcher>();
  return *_dispatcher;
}
