/*
 * Pointer moves and presses only store state; update() turns that state into action. It aims,
 * counts the reload, fires if powder and a ball are both ready, then watches for the supply
 * running dry. load() takes one ball from the count into the barrel and reload() clears the
 * powder, so a further shot has to wait for both. After destroy() the clip is gone and update()
 * returns at once.
 */
#include "play/Cannon.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/display/Event.hpp"
#include "platform/display/MouseEvent.hpp"
#include "platform/display/Stage.hpp"

Cannon::Cannon(std::shared_ptr<rt::MovieClip> sprite, std::uint32_t balls,
               std::shared_ptr<rt::MovieClip> click)
    : _sprite(std::move(sprite)), clickMc(std::move(click)), ammoStandard(balls), ammoInitial(balls) {
  if (auto animation = std::dynamic_pointer_cast<rt::MovieClip>(_sprite->getChildByName("animation")))
    animation->stop();
  if (_sprite->onStage())
    addListeners();
  else
    _sprite->addEventListener(rt::Event::ADDED_TO_STAGE, this, &Cannon::onAddedToStage);
  load();
}

Cannon::~Cannon() { destroy(); }

double Cannon::ammoPercent() const {
  if (ammoInitial == 0) return ammo() > 0 ? 1 : 0;
  return std::min(static_cast<double>(ammo()) / ammoInitial, 1.0);
}

void Cannon::onAddedToStage(rt::Event&) {
  _sprite->removeEventListener(rt::Event::ADDED_TO_STAGE, this, &Cannon::onAddedToStage);
  addListeners();
}

void Cannon::addListeners() {
  if (listening || !clickMc) return;
  auto s = _sprite->stage();
  if (!s) return;
  listening = true;
  stage = s;
  clickMc->addEventListener(rt::MouseEvent::MOUSE_MOVE, this, &Cannon::onMove);
  clickMc->addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &Cannon::onPress);
  // The release is heard on the stage because the pointer may have left clickMc by then. Losing
  // focus counts as a release too, or the held state would go on firing.
  s->addEventListener(rt::MouseEvent::MOUSE_UP, this, &Cannon::onRelease);
  s->addEventListener(rt::Event::DEACTIVATE, this, &Cannon::onRelease);
}

void Cannon::onMove(rt::MouseEvent& e) {
  stageX = e.stageX();
  stageY = e.stageY();
}

void Cannon::onPress(rt::MouseEvent&) { firePressed = true; }

// A press and release within one frame still fires once: the release updates first.
void Cannon::onRelease(rt::Event&) {
  update(0);
  firePressed = false;
}

void Cannon::aim() {
  if (!stageX || !stageY || !_sprite) return;
  // With x as the first argument, atan2 gives 0 for straight down, so the subtraction makes
  // straight up 0 and right 90. A pointer level with the clip on its left gives 180 + 90 = 270,
  // wrapped to -90 and then clamped to -53.
  double a = 180 - std::atan2(*stageX - _sprite->x(), *stageY - _sprite->y()) * 180 / std::numbers::pi;
  if (a > 180) a -= 360;
  _sprite->setRotation(std::clamp(a, -static_cast<double>(MAX_ANGLE), static_cast<double>(MAX_ANGLE)));
}

void Cannon::update(double dt) {
  if (!_sprite) return;
  aim();
  if (!powderLoaded && canLoad) {
    reloadTimer += dt;
    if (reloadTimer >= RELOAD_TIME) powderLoaded = true;
  }
  if (firePressed && powderLoaded) {
    if (ballLoaded) {
      // Both flags drop before any signal, and `fired` goes out before load() announces the next
      // ball, so a listener can let go of the old ball first.
      reload();
      ballLoaded = false;
      if (auto animation = std::dynamic_pointer_cast<rt::MovieClip>(_sprite->getChildByName("animation")))
        animation->gotoAndPlay(1);
      fired.dispatch();
      if (canLoad) load();
    } else if (ammo() == 0) {
      cantShoot.dispatch();
    }
  }
  if (!ballLoaded && ammo() == 0) {
    emptyTimer += dt;
    // Sent again on each update past the delay until a ball is loaded, so listeners must bear
    // repeats.
    if (emptyTimer >= EMPTY_DELAY) empty.dispatch();
  } else {
    emptyTimer = 0;
  }
}

// A loaded ball ends the empty watch, even one that a held press fires on the next update: the
// launcher counts its 2 s afresh from that shot.
void Cannon::load() {
  if (ammo() == 0) return;
  // The starting stock is spent before any added balls.
  if (ammoStandard > 0)
    --ammoStandard;
  else
    --ammoAdditional;
  ballLoaded = true;
  emptyTimer = 0;
  start_loading.dispatch();
}

void Cannon::addAmmo(std::uint32_t n) {
  ammoAdditional += n;
  if (!ballLoaded) load();
}

void Cannon::reload() {
  powderLoaded = false;
  reloadTimer = 0;
}

void Cannon::setAutoLoad(bool value) {
  canLoad = value;
  if (canLoad && !ballLoaded) load();
}

int Cannon::rotation() const {
  // A clip turned to 30.7 gives -59.3, cut to -59.
  return _sprite ? static_cast<int>(std::trunc(_sprite->rotation() - 90)) : -90;
}

double Cannon::rotationPercent() const { return _sprite ? _sprite->rotation() / MAX_ANGLE : 0; }

// The destructor calls this as well, so it has to bear a second run with the pointers already
// empty.
void Cannon::destroy() {
  if (clickMc) {
    clickMc->removeEventListener(rt::MouseEvent::MOUSE_MOVE, this, &Cannon::onMove);
    clickMc->removeEventListener(rt::MouseEvent::MOUSE_DOWN, this, &Cannon::onPress);
  }
  if (auto s = stage.lock()) {
    s->removeEventListener(rt::MouseEvent::MOUSE_UP, this, &Cannon::onRelease);
    s->removeEventListener(rt::Event::DEACTIVATE, this, &Cannon::onRelease);
  }
  if (_sprite) _sprite->removeEventListener(rt::Event::ADDED_TO_STAGE, this, &Cannon::onAddedToStage);
  listening = false;
  fired.removeAll();
  start_loading.removeAll();
  cantShoot.removeAll();
  empty.removeAll();
  _sprite.reset();
  clickMc.reset();
}
