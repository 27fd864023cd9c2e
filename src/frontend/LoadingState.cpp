/*
 * Runs the pre-level screen as a sequence stepped by Update: wait out LOADING_TIME, start the two
 * slides once, then wait for the click and answer with the level's name. The click handler only
 * sets a flag, which Update reads on its next call.
 */
#include "frontend/LoadingState.hpp"

#include "core/Levels.hpp"
#include "frontend/ScreenClip.hpp"
#include "glue/iosAd.hpp"
#include "platform/anim/Anim.hpp"
#include "platform/display/MouseEvent.hpp"
#include "platform/library/ClipLibrary.hpp"

namespace {
constexpr double BAR_SECONDS = 1.5;
constexpr double PLAY_SECONDS = 2;
constexpr double PLAY_FROM_X = -300;
constexpr double BAR_PAST_EDGE = 150;
}  // namespace

LoadingState::LoadingState(const rt::ClipLibrary& library, const std::string& levelName) {
  screen = ScreenClip::create(library, "LoadingScreen");
  if (auto play = child("play_btn")) play->setVisible(false);
  addChild(screen);
  nextLevel_ = levelName;
  if (auto bar = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(child("bar")))
    if (auto line = bar->getChildByName("line")) line->setX(LINE_X);
  // Number 3 makes no full-screen ad call; number 4 is the first that does.
  if (Levels::getNumber(levelName) > 3) iosAd::showADFullAd(0);
  iosAd::hideAdmob(1);
}

std::shared_ptr<rt::DisplayObject> LoadingState::child(const char* name) const {
  return screen->getChildByName(name);
}

std::optional<StateResult> LoadingState::Update(double dt) {
  time += dt;
  if (time < LOADING_TIME) return std::nullopt;
  // The flag makes the slides start, and the click listener be added, only once. With LOADING_TIME
  // at 0 this happens on the first Update.
  if (!playVisible_) {
    hideBarShowPlay();
    return std::nullopt;
  }
  if (playClicked_) return StateResult{nextLevel_};
  return std::nullopt;
}

void LoadingState::hideBarShowPlay() {
  auto& tweens = rt::Anim::tweens();
  if (auto bar = child("bar"))
    tweens.to(bar, BAR_SECONDS, {{"x", screen->width() + BAR_PAST_EDGE}},
              rt::TweenOptions().ease(rt::Ease::expoIn()));
  if (auto play = child("play_btn")) {
    // The distance the button travels, passed to the easing: a button resting at x 300 gives 300 -
    // (-300) = 600.
    const double distance = play->x() - PLAY_FROM_X;
    // The delay equals the bar's own time, so the button sets off when the bar has finished
    // leaving.
    tweens.from(play, PLAY_SECONDS, {{"x", PLAY_FROM_X}},
                rt::TweenOptions().delay(BAR_SECONDS).ease(rt::Ease::elasticOut(distance, 0.3)));
    play->setVisible(true);
    ELM.add(play, rt::MouseEvent::CLICK, this, &LoadingState::start);
  }
  // Set even if the bar or button is absent; otherwise Update would come back here every frame.
  playVisible_ = true;
}

void LoadingState::start(rt::Event&) {
  if (auto play = child("play_btn"))
    play->removeEventListener(rt::MouseEvent::CLICK, this, &LoadingState::start);
  playClicked_ = true;
}
