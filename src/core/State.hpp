#pragma once

#include <memory>
#include <optional>

#include "core/EventListenerManager.hpp"
#include "core/StateResult.hpp"
#include "platform/display/MovieClip.hpp"

// A screen of the game (and the booster popup): a clip that is entered once, updated every
// frame and left by handing back a result.
class State : public rt::MovieClip {
 public:
  State() = default;
  explicit State(std::shared_ptr<const rt::Timeline> timeline) : rt::MovieClip(std::move(timeline)) {}

  virtual void Enter() {}
  // Nothing while the screen wants to stay; a result when it is done.
  virtual std::optional<StateResult> Update(double dt) {
    (void)dt;
    return std::nullopt;
  }
  virtual void onActivated() {}
  // Releases every listener registered through ELM; overrides call it.
  virtual void Exit() { ELM.removeAll(); }

 protected:
  EventListenerManager ELM;
};
