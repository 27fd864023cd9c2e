/*
 * Shows the intro clip and answers an empty StateResult once the summed frame times reach
 * INTRO_TIME.
 */
#include "frontend/IntroState.hpp"

#include "frontend/ScreenClip.hpp"
#include "platform/library/ClipLibrary.hpp"

IntroState::IntroState(const rt::ClipLibrary& library) {
  intro = ScreenClip::create(library, "IntroClip");
  addChild(intro);
}

std::optional<StateResult> IntroState::Update(double dt) {
  time += dt;
  if (time >= INTRO_TIME) return StateResult{};
  return std::nullopt;
}
