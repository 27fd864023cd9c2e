#pragma once
// The application's life as the game sees it: activation and deactivation (window focus on the
// desktop), key presses (the back key is SDL's AC_BACK or Escape), a request to exit, and
// keeping the screen awake. The host reports the events and carries out exit and keep-awake.
#include "platform/signal/Signal.hpp"

namespace rt {

class Lifecycle {
 public:
  static constexpr int BACK_KEY = -1;  // the key code reported for the back key

  static Lifecycle& shared();

  Signal<> activated;
  Signal<> deactivated;
  Signal<int> keyDown;  // key code; BACK_KEY for the back key
  Signal<> exitAsked;   // the host leaves the frame loop

  // Called by the host.
  void notifyActivate() { activated.dispatch(); }
  void notifyDeactivate() { deactivated.dispatch(); }
  void notifyKeyDown(int key) { keyDown.dispatch(key); }

  // Called by the game.
  void exit();
  void setKeepAwake(bool on) { keepAwake_ = on; }

  bool exitRequested() const { return exitRequested_; }
  bool keepAwake() const { return keepAwake_; }
  void reset();

 private:
  bool exitRequested_ = false;
  bool keepAwake_ = false;
};

}  // namespace rt
