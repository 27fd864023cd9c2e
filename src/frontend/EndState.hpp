#pragma once
// The screen after the last normal level is won: its own music, and back to the menu on its
// continue button or after END_DELAY seconds.
#include <memory>
#include <optional>

#include "core/State.hpp"

class Stats;
namespace rt {
class ClipLibrary;
}

class EndState : public State {
 public:
  static constexpr double END_DELAY = 20;

  // The progress is not used.
  EndState(const rt::ClipLibrary& library, std::shared_ptr<Stats> stats);

  void Enter() override;
  std::optional<StateResult> Update(double dt) override;
  void onButtonClicked(rt::Event& event);

  const std::shared_ptr<rt::MovieClip>& endScreen() const { return screen; }

 private:
  std::shared_ptr<rt::MovieClip> screen;
  double time = 0;
  bool continuePressed = false;
};
