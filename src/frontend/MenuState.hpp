#pragma once
// The main menu: starts the game (on to the level map), opens the game's store page and holds
// the one switch that turns effects and music on and off.
#include <memory>
#include <optional>

#include "core/State.hpp"

class Stats;
namespace rt {
class ClipLibrary;
}

class MenuState : public State {
 public:
  MenuState(const rt::ClipLibrary& library, std::shared_ptr<Stats> stats);

  void Enter() override;
  void onActivated() override;
  std::optional<StateResult> Update(double dt) override;

  const std::shared_ptr<rt::MovieClip>& menuScreen() const { return screen; }

  void start(rt::Event& event);
  void rateMe(rt::Event& event);
  void disableSound(rt::Event& event);
  void mouseOverSound(rt::Event& event);
  void mouseClickSound(rt::Event& event);

 private:
  void showSoundSwitch();

  std::shared_ptr<rt::MovieClip> screen;
  std::optional<StateResult> result;
  std::shared_ptr<Stats> stats;
};
