#include "core/StateMachine.hpp"

std::optional<StateResult> StateMachine::Update(double dt) {
  if (!currentState) return StateResult{};
  if (!stateEntered) EnterState();
  // Enter may have run a whole screen change; keep the state alive through its own update.
  auto state = currentState;
  return state->Update(dt);
}

void StateMachine::EnterState() {
  if (!currentState || stateEntered) return;
  stateEntered = true;
  auto state = currentState;
  state->Enter();
}

void StateMachine::ChangeState(std::shared_ptr<State> state) {
  if (currentState) {
    auto old = currentState;
    old->Exit();
  }
  currentState = std::move(state);
  stateEntered = false;
}
