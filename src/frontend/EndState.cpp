/*
 * Shows the end screen with its music and answers an empty StateResult from Update once the
 * continue button was clicked or the summed frame times exceed END_DELAY.
 */
#include "frontend/EndState.hpp"

#include "core/Sounds.hpp"
#include "frontend/ScreenClip.hpp"
#include "platform/display/MouseEvent.hpp"
#include "platform/library/ClipLibrary.hpp"

EndState::EndState(const rt::ClipLibrary& library, std::shared_ptr<Stats>) {
  screen = ScreenClip::create(library, "EndScreen");
  addChild(screen);
  Sounds::load("end");
  Sounds::playMusic("music");
}

void EndState::Enter() {
  // Without this button the screen still ends, through the delay.
  if (auto button = screen->getChildByName("continue_btn"))
    ELM.add(button, rt::MouseEvent::CLICK, this, &EndState::onButtonClicked);
}

std::optional<StateResult> EndState::Update(double dt) {
  time += dt;
  if (time > END_DELAY || continuePressed) return StateResult{};
  return std::nullopt;
}

void EndState::onButtonClicked(rt::Event&) { continuePressed = true; }
