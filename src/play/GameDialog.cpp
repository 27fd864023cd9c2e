/*
 * show() makes one panel visible, listens to its buttons and plays the dialog's own timeline as an
 * entrance. A click is looked up by the button's instance name and leaves as a code on `closed`.
 * victory() runs a tween on a TextCounter whose callbacks play the ticks and, at the end, reveal
 * the star. Those callbacks can outlive the dialog's use, so they check both its lifetime and the
 * `destroyed` flag.
 */
#include "play/GameDialog.hpp"

#include "core/Sounds.hpp"
#include "frontend/ClipButton.hpp"
#include "glue/iosAd.hpp"
#include "platform/anim/Anim.hpp"
#include "platform/display/MouseEvent.hpp"
#include "platform/display/SimpleButton.hpp"
#include "platform/display/TextField.hpp"
#include "play/ChildPath.hpp"
#include "play/TextCounter.hpp"

const std::map<std::string, std::uint32_t> GameDialog::BUTTON_CODES = {
    {"continue_btn", CONTINUE}, {"restart_btn", RESTART}, {"menu_btn", MENU},
    {"next_btn", NEXT},         {"skip_btn", SKIP},       {"submitscore_btn", SUBMIT_SCORE},
    {"close_btn", CLOSE},       {"buy_btn", BUY},         {"rateme_btn", RATE_ME},
};

GameDialog::GameDialog(std::shared_ptr<const rt::Timeline> timeline, std::uint32_t x, std::uint32_t y)
    : rt::MovieClip(std::move(timeline)) {
  setX(x);
  setY(y);
  stop();
  setVisible(false);
}

GameDialog::~GameDialog() { destroy(); }

std::shared_ptr<rt::MovieClip> GameDialog::panel(const std::string& name) const {
  auto dialogs = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(getChildByName("dialogs"));
  return dialogs ? std::dynamic_pointer_cast<rt::MovieClip>(dialogs->getChildByName(name)) : nullptr;
}

bool GameDialog::isButton(const rt::DisplayObject& object) {
  return dynamic_cast<const rt::SimpleButton*>(&object) || dynamic_cast<const ClipButton*>(&object);
}

void GameDialog::show(const std::string& name) {
  // Only a hidden dialog is rewound; one already open keeps its frame, so changing panels does not
  // replay the entrance from the start.
  if (!visible()) {
    setVisible(true);
    gotoAndStop(1);
  }
  auto dialogs = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(getChildByName("dialogs"));
  if (dialogs)
    for (const auto& child : dialogs->children()) child->setVisible(child->name() == name);
  if (auto shown = panel(name)) {
    for (const auto& child : shown->children()) {
      if (!isButton(*child)) continue;
      ELM.add(child, rt::MouseEvent::CLICK, this, &GameDialog::onClick);
      ELM.add(child, rt::MouseEvent::ROLL_OVER, this, &GameDialog::onOver);
    }
  }
  // shared_from_this() needs the dialog to be owned by a shared_ptr.
  rt::Anim::tweens().to(std::static_pointer_cast<rt::MovieClip>(shared_from_this()), ENTRANCE_TIME,
                        {{"frame", totalFrames()}}, rt::TweenOptions().ease(rt::Ease::linear()));
}

void GameDialog::onClick(rt::MouseEvent& e) {
  Sounds::playSound("btn_down");
  auto button = e.currentTargetObject();
  if (!button) return;
  auto it = BUTTON_CODES.find(button->name());
  // A button with an unlisted name still clicks audibly but sends nothing.
  if (it == BUTTON_CODES.end()) return;
  // Rating is handled here and never reaches `closed`, so the panel stays open.
  if (it->second == RATE_ME) {
    iosAd::goCom();
    return;
  }
  closed.dispatch(it->second);
}

void GameDialog::onOver(rt::MouseEvent&) { Sounds::playSound("btn_over", 0.3); }

void GameDialog::victory(std::uint32_t balls, std::uint32_t star) {
  auto victoryPanel = panel("victory");
  auto starClip = ChildPath::as<rt::MovieClip>(victoryPanel, "star");
  if (starClip) starClip->gotoAndStop(1);
  // An older count is stopped before its counter is replaced, or two tweens would tick at once.
  if (score) rt::Anim::tweens().killTweensOf(score);
  score = std::make_shared<TextCounter>(ChildPath::as<rt::TextField>(victoryPanel, "score_txt"), 0);
  lastTick = 0;
  std::weak_ptr<rt::DisplayObject> self = weak_from_this();
  auto* counter = score.get();
  // The count lasts 1/25 s a ball, so 50 balls take 2 s after the half-second delay.
  rt::Anim::tweens().to(score, balls * SECONDS_PER_BALL, {{"number", balls}},
                        rt::TweenOptions()
                            .delay(COUNT_DELAY)
                            .ease(rt::Ease::quadOut())
                            .roundValues()
                            .onUpdate([this, self, counter] {
                              // The weak pointer is tested first, since reading `destroyed` needs
                              // a living dialog.
                              if (self.expired() || destroyed) return;
                              const auto shown = static_cast<std::uint32_t>(counter->number());
                              // Several frames may round to the same number; only a change ticks.
                              // lastTick starts at 0, so the opening 0 is silent.
                              if (shown == lastTick) return;
                              Sounds::playSound("tick");
                              lastTick = shown;
                            })
                            .onComplete([this, self, starClip, star] {
                              if (self.expired() || destroyed) return;
                              if (starClip) starClip->gotoAndStop(static_cast<int>(star));
                              Sounds::playSound(star == 3 ? "gold" : "silver", 0.8);
                            }));
}

void GameDialog::defeat(bool, std::uint32_t) {}

void GameDialog::destroy() {
  closed.removeAll();
  ELM.removeAll();
  // Silences a count still running, including one that GameState::Exit() forces to its end after
  // this call.
  destroyed = true;
}
