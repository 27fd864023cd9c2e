/*
 * Turns presses on the menu clip's named children into a state result, a store visit or a change
 * of the sound switches. The constructor builds and shows the clip, but its buttons answer only
 * once Enter has bound the listeners. Update then hands out `result`, which stays empty until
 * start fills it.
 */
#include "frontend/MenuState.hpp"

#include "core/Sounds.hpp"
#include "core/Stats.hpp"
#include "frontend/ClipButton.hpp"
#include "frontend/ScreenClip.hpp"
#include "glue/iosAd.hpp"
#include "platform/display/MouseEvent.hpp"
#include "platform/display/SimpleButton.hpp"
#include "platform/display/Stage.hpp"
#include "platform/library/ClipLibrary.hpp"

namespace {
constexpr double FRAME_RATE = 24;
}  // namespace

MenuState::MenuState(const rt::ClipLibrary& library, std::shared_ptr<Stats> stats_)
    : stats(std::move(stats_)) {
  iosAd::onMenuOpened();
  screen = ScreenClip::create(library, "MenuScreen");
  addChild(screen);
  // Reads `screen`, so the clip has to be in place first.
  showSoundSwitch();
  Sounds::load("menu");
}

void MenuState::Enter() {
  onActivated();
  auto listen = [this](const char* child, const char* type, void (MenuState::*handler)(rt::Event&)) {
    // A name the art lacks is skipped, so an empty screen clip binds nothing and the menu still
    // runs.
    if (auto target = screen->getChildByName(child)) ELM.add(target, type, this, handler);
  };
  listen("start_btn", rt::MouseEvent::MOUSE_DOWN, &MenuState::start);
  listen("rateme_btn", rt::MouseEvent::MOUSE_DOWN, &MenuState::rateMe);
  listen("sound_btn", rt::MouseEvent::MOUSE_DOWN, &MenuState::disableSound);
  for (const auto& child : screen->children()) {
    if (!std::dynamic_pointer_cast<ClipButton>(child) && !std::dynamic_pointer_cast<rt::SimpleButton>(child))
      continue;
    ELM.add(child, rt::MouseEvent::ROLL_OVER, this, &MenuState::mouseOverSound);
    ELM.add(child, rt::MouseEvent::CLICK, this, &MenuState::mouseClickSound);
  }
}

void MenuState::onActivated() {
  // Off the stage there is no frame rate to set; the music is asked for either way.
  if (auto s = stage()) s->setFrameRate(FRAME_RATE);
  Sounds::playMusic("music");
}

std::optional<StateResult> MenuState::Update(double) { return result; }

void MenuState::start(rt::Event&) { result = StateResult{}; }

void MenuState::rateMe(rt::Event&) { iosAd::goCom(); }

void MenuState::disableSound(rt::Event&) {
  // Each switch is turned over on its own: switches saved with different values stay different.
  Sounds::setSounds(!Sounds::sounds());
  Sounds::setMusic(!Sounds::music());
  // Without a Stats the switches still turn over, but nothing is saved.
  if (stats) {
    stats->saveSoundsState(Sounds::sounds());
    stats->saveMusicState(Sounds::music());
  }
  // Comes after setMusic because the look is read back from Sounds.
  showSoundSwitch();
  if (Sounds::music())
    Sounds::playMusic("music");
  else
    Sounds::stopSound("music");
}

void MenuState::mouseOverSound(rt::Event&) { Sounds::playSound("btn_over", 0.5); }

void MenuState::mouseClickSound(rt::Event&) { Sounds::playSound("btn_down", 1); }

void MenuState::showSoundSwitch() {
  // Frame 1 means music on and frame 2 music off. Effects have no say in the look, even when their
  // switch differs.
  if (auto button = std::dynamic_pointer_cast<rt::MovieClip>(screen->getChildByName("sound_btn")))
    button->gotoAndStop(Sounds::music() ? 1 : 2);
}
