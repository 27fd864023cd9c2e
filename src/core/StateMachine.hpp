#pragma once

#include <memory>
#include <optional>

#include "core/State.hpp"

// Holds the one current screen: enters it lazily in its first frame and forwards the frame time.
class StateMachine {
 public:
  // With no state: an empty result, which the shell takes as a finished screen.
  std::optional<StateResult> Update(double dt);
  std::shared_ptr<State> getState() const { return currentState; }
  void EnterState();
  void ChangeState(std::shared_ptr<State> state);

 private:
  std::shared_ptr<State> currentState;
  bool stateEntered = false;
};
