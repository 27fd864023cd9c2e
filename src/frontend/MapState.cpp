/*
 * Builds the level map from the progress in Stats: it opens or locks each level button, places the
 * stars and the gnome, and scrolls the road to the page of the default level. Clicks on an open
 * level or the menu button store a result, which Update hands on. Booster popups share the same
 * Stats, and their purchases come back through the global dispatcher to refresh the counters.
 * Enter and Exit bracket the stage's gesture mode, and Exit also ends listeners and tweens.
 */
#include "frontend/MapState.hpp"

#include "core/GameEvent.hpp"
#include "core/GlobalDispatcher.hpp"
#include "core/Sounds.hpp"
#include "core/Stats.hpp"
#include "frontend/BoosterPopup.hpp"
#include "frontend/ClipButton.hpp"
#include "frontend/ScreenClip.hpp"
#include "glue/iosAd.hpp"
#include "platform/anim/Anim.hpp"
#include "platform/display/MouseEvent.hpp"
#include "platform/display/Stage.hpp"
#include "platform/display/SwipeEvent.hpp"
#include "platform/display/TextField.hpp"
#include "platform/library/ClipLibrary.hpp"

namespace {
constexpr double FRAME_RATE = 20;

void setText(const std::shared_ptr<rt::DisplayObject>& field, const std::string& text) {
  if (auto tf = std::dynamic_pointer_cast<rt::TextField>(field)) tf->setText(text);
}

// Lets clicks fall through a decoration to what lies beneath. The object and its children have
// separate switches, so a container needs both off. Null is accepted, which spares callers a test.
void passPointer(const std::shared_ptr<rt::DisplayObject>& object) {
  if (!object) return;
  object->setMouseEnabled(false);
  if (auto c = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(object)) c->setMouseChildren(false);
}
}  // namespace

MapState::MapState(const rt::ClipLibrary& library_, std::shared_ptr<Stats> stats_)
    : library(library_), stats(std::move(stats_)) {
  iosAd::hideAdmob(0);
  iosAd::onLevelMapOpened();
  screen = ScreenClip::create(library, "MapScreen");
  addChild(screen);
  passPointer(screen->getChildByName("snowMc"));
  // updateTxt ignores its event, so a dummy one lets the listener fill the counters for the first
  // time.
  rt::Event none("none");
  updateTxt(none);

  auto roadMc = road();
  // Level names count from 1: "l1", "l2" and so on. A level without a button on the road is passed
  // over together with its star.
  for (uint32_t i = 1; roadMc && i <= stats->totalLevels(); ++i) {
    const std::string name = "l" + std::to_string(i);
    auto button = roadMc->getChildByName(name);
    if (!button) continue;
    if (auto box = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(button))
      setText(box->getChildByName("txt"), name.substr(1, 2));
    if (stats->isLevelAvailable(name)) {
      ELM.add(button, rt::MouseEvent::CLICK, this, &MapState::start);
      ELM.add(button, rt::MouseEvent::CLICK, this, &MapState::levelClickSound);
    } else {
      // Greying changes the look only; the locked button still receives clicks, which is what
      // makes the error sound possible.
      if (auto clipButton = std::dynamic_pointer_cast<ClipButton>(button)) clipButton->setEnabled(false);
      ELM.add(button, rt::MouseEvent::CLICK, this, &MapState::errorSound);
    }
    if (auto star =
            std::dynamic_pointer_cast<rt::MovieClip>(roadMc->getChildByName("starl" + std::to_string(i)))) {
      star->setX(button->x());
      star->setY(button->y());
      passPointer(star);
      // A skipped level shows no star even when a score is recorded for it. Frame 2 is the gold
      // star, frame 1 the plain one.
      const bool shown = stats->isLevelCompleted(name) && !stats->isLevelSkipped(name);
      star->setVisible(shown);
      if (shown) star->gotoAndStop(stats->isLevelGold(name) ? 2 : 1);
    }
  }

  auto listen = [this](const char* child, void (MapState::*handler)(rt::Event&)) {
    if (auto target = screen->getChildByName(child))
      ELM.add(target, rt::MouseEvent::MOUSE_DOWN, this, handler);
  };
  listen("b0", &MapState::showAndBall1);
  listen("b1", &MapState::showAndBall2);
  listen("menu_btn", &MapState::returnToMenu);
  listen("menu_btn", &MapState::menuClickSound);

  setGestures(true);
  ELM.add(screen, rt::SwipeEvent::SWIPE, this, &MapState::swipeHandler);

  // The level last started, or levelMax when none has been started since launch. Both the gnome
  // and setRoadMcYY depend on it, so it must be set before them.
  levelDefault_ = stats->levelCurrent().value_or(stats->levelMax());
  if (roadMc) {
    auto gnome = roadMc->getChildByName("gnome");
    auto target = roadMc->getChildByName(levelDefault_);
    // The gnome is placed at a level button's position and must not take that button's clicks.
    passPointer(gnome);
    if (gnome && target) {
      gnome->setX(target->x());
      gnome->setY(target->y());
    }
  }
  setRoadMcYY();
  Sounds::load("level");
  // The dispatcher is global and outlives the map, so this listener has to be removed by hand.
  // listening_ tells the destructor whether Exit has already done so.
  GlobalDispatcher::dispatcher().addEventListener(GameEvent::FLUSH_TIPS_NUM, this, &MapState::updateTxt);
  listening_ = true;
}

MapState::~MapState() {
  if (listening_)
    GlobalDispatcher::dispatcher().removeEventListener(GameEvent::FLUSH_TIPS_NUM, this, &MapState::updateTxt);
}

std::shared_ptr<rt::DisplayObjectContainer> MapState::road() const {
  return std::dynamic_pointer_cast<rt::DisplayObjectContainer>(screen->getChildByName("roadMc"));
}

void MapState::Enter() {
  // The gesture switch belongs to the stage, which the map only reaches once it is shown.
  setGestures(true);
  onActivated();
}

void MapState::onActivated() {
  // There is no stage before the map is shown, hence the test.
  if (auto s = stage()) s->setFrameRate(FRAME_RATE);
  Sounds::playMusic("music");
}

// Stays empty until a level or the menu is chosen, then gives the same answer on every call.
std::optional<StateResult> MapState::Update(double) { return result; }

void MapState::Exit() {
  if (auto snow = std::dynamic_pointer_cast<rt::MovieClip>(screen->getChildByName("snowMc"))) snow->stop();
  // Covers the listeners added through ELM; the dispatcher's was added directly and is removed
  // separately below.
  State::Exit();
  GlobalDispatcher::dispatcher().removeEventListener(GameEvent::FLUSH_TIPS_NUM, this, &MapState::updateTxt);
  listening_ = false;
  // Finishes running tweens, a road scroll among them, so that none goes on moving a screen that
  // has been left.
  rt::Anim::tweens().completeAll();
  // Works only while the map is still on the stage; after removal the call would do nothing and
  // leave gesture mode on.
  setGestures(false);
}

void MapState::setGestures(bool on) {
  if (auto s = stage()) s->setGestureMode(on);
}

void MapState::updateTxt(rt::Event&) {
  setText(screen->getChildByName("removeballTxt"), std::to_string(stats->removecolorBonusNum));
  setText(screen->getChildByName("anyballTxt"), std::to_string(stats->anyballBonusNum));
  setText(screen->getChildByName("coinTxt"), std::to_string(stats->gameCoin));
}

void MapState::start(rt::Event& event) {
  // The current target is the button that carries the listener, not a child such as its `txt`, so
  // the name is the level's own, for example "l7".
  if (auto button = event.currentTargetObject()) result = StateResult{button->name()};
}

void MapState::levelClickSound(rt::Event&) { Sounds::playSound("level_down"); }

void MapState::errorSound(rt::Event&) { Sounds::playSound("level_error", 0.8); }

void MapState::showAndBall1(rt::Event&) { showBooster(BoosterPopup::REMOVECOLOR); }

void MapState::showAndBall2(rt::Event&) { showBooster(BoosterPopup::ANYBALL); }

void MapState::showBooster(uint32_t kind) {
  Sounds::playSound("btn_down");
  if (auto popup = BoosterPopup::create(library, stats, kind)) addChild(popup);
}

void MapState::returnToMenu(rt::Event&) {
  StateResult back;
  back.back = true;
  result = back;
}

void MapState::menuClickSound(rt::Event&) { Sounds::playSound("btn_down"); }

void MapState::swipeHandler(rt::Event& event) {
  // step_ counts pages and is held between up_h and down_h. A swipe with offsetY 1 raises it and
  // one with -1 lowers it; a sideways swipe leaves it alone and just eases the road to its current
  // page.
  auto* swipe = dynamic_cast<rt::SwipeEvent*>(&event);
  if (!swipe) return;
  if (swipe->offsetY() == 1)
    step_ = std::min(step_ + 1, down_h);
  else if (swipe->offsetY() == -1)
    step_ = std::max(step_ - 1, up_h);
  auto roadMc = road();
  if (!roadMc) return;
  auto& tweens = rt::Anim::tweens();
  // A quick second swipe would otherwise leave two tweens setting y at once; the new one starts
  // from wherever the road has got to.
  tweens.killTweensOf(roadMc.get());
  tweens.to(roadMc, speed, {{"y", PAGE_HEIGHT * step_}}, rt::TweenOptions().ease(rt::Ease::quadOut()));
}

void MapState::setRoadMcYY() {
  auto roadMc = road();
  if (!roadMc) return;
  auto button = roadMc->getChildByName(levelDefault_);
  // Buttons with a negative y lie above the road's origin and need the road one page lower: y -200
  // gives step 1, y 40 gives step 0. A missing button also gives 0.
  step_ = button && button->y() < 0 ? 1 : 0;
  roadMc->setY(PAGE_HEIGHT * step_);
}
