/*
 * Raises the exit request once, until reset() drops the listeners and flags.
 */
#include "platform/device/Lifecycle.hpp"

namespace rt {

Lifecycle& Lifecycle::shared() {
  static Lifecycle lifecycle;
  return lifecycle;
}

void Lifecycle::exit() {
  if (exitRequested_) return;
  // Set before the dispatch, so a listener calling exit() again returns at once.
  exitRequested_ = true;
  exitAsked.dispatch();
}

void Lifecycle::reset() {
  activated.removeAll();
  deactivated.removeAll();
  keyDown.removeAll();
  exitAsked.removeAll();
  exitRequested_ = false;
  keepAwake_ = false;
}

}  // namespace rt
