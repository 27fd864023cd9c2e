#pragma once
// The intro: the title clip for INTRO_TIME seconds, then the menu. Nothing in the screen flow
// leads here yet.
#include <memory>
#include <optional>

#include "core/State.hpp"

namespace rt {
class ClipLibrary;
}

class IntroState : public State {
 public:
  static constexpr double INTRO_TIME = 5;

  explicit IntroState(const rt::ClipLibrary& library);

  std::optional<StateResult> Update(double dt) override;

  const std::shared_ptr<rt::MovieClip>& introClip() const { return intro; }

 private:
  std::shared_ptr<rt::MovieClip> intro;
  double time = 0;
};
