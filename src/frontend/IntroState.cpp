#include "frontend/IntroState.hpp"

#include "platform/library/ClipLibrary.hpp"

IntroState::IntroState(const rt::ClipLibrary& library) {
  intro = library.createClip("IntroClip");
  if (!intro) intro = std::make_shared<rt::MovieClip>();
  addChild(intro);
}

std::optional<StateResult> IntroState::Update(double dt) {
  time += dt;
  if (time >= INTRO_TIME) return StateResult{};
  return std::nullopt;
}
