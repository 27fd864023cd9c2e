/*
 * Turns the layout's named clips into physics bodies and drives them with two clocks, a fixed
 * physics step and a slower logic tick. The contact rules run after each step. Signals from the
 * balls and boosters come back to handlers here, which pass them on as the board's own signals and
 * keep the combo state. A glued ball found under the bottom line is not judged at once: a timer
 * looks at it again later, finding it by serial number.
 */
#include "board/BallWorld.hpp"

#include <algorithm>
#include <cmath>
#include <iostream>

#include "board/Ball.hpp"
#include "board/BallType.hpp"
#include "board/BallView.hpp"
#include "board/BoardSound.hpp"
#include "board/BonusPresent.hpp"
#include "board/Box.hpp"
#include "board/ComboType.hpp"
#include "board/EffectsLayer.hpp"
#include "board/Rope.hpp"
#include "core/Viewport.hpp"
#include "glue/iosAd.hpp"
#include "platform/anim/Anim.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/Sprite.hpp"

BallWorld::BallWorld(std::shared_ptr<rt::MovieClip> layout, double bottomLine, std::uint32_t match,
                     double initialTemperature, double gravity, EffectsLayer* effects)
    : WorldObject(layout), _layout(std::move(layout)) {
  _backLayer = std::make_shared<rt::Sprite>();
  _backLayer->setBlendMode(rt::BlendMode::Multiply);
  _backLayer->setAlpha(0.5);
  _ballsLayer = std::make_shared<rt::Sprite>();
  _layout->addChildAt(_backLayer, 0);
  _layout->addChildAt(_ballsLayer, 1);

  // A negative double cannot be converted to unsigned with a defined result, so anything not above
  // 0 becomes 0; 612.7 becomes 612.
  _bottomLine = bottomLine > 0 ? static_cast<std::uint32_t>(bottomLine) : 0;
  _ballsMatch = match;
  _initialTemperature = initialTemperature;
  particles = effects;
  // Layout balls are built with this value. A warm start is therefore held at 0 until
  // initTemperature can apply it by height, while a start of -0.5 counts from the beginning.
  temperature = initialTemperature <= 0 ? initialTemperature : 0;
  _gravity = gravity == 0 ? 1 : gravity;
  initWorld(_gravity);
  Ball::setBallsMatch(match);
}

BallWorld::~BallWorld() {
  if (!isDestroyed()) destroy();
}

void BallWorld::initWorld(double gravity) {
  // y grows downwards, as on the stage, so positive gravity pulls towards the bottom line.
  _physics = std::make_unique<b2World>(b2Vec2(0, static_cast<float>(9.8 * gravity)));
  _physics->SetAllowSleeping(true);
  _listener = std::make_unique<BallContactListener>();
  // Box2D keeps only this raw pointer, so the listener has to outlive the world.
  _physics->SetContactListener(_listener.get());
  _world = _physics.get();
}

std::vector<std::shared_ptr<Ball>> BallWorld::balls() const {
  std::vector<std::shared_ptr<Ball>> out;
  for (const auto& child : _bodies)
    if (auto ball = std::dynamic_pointer_cast<Ball>(child)) out.push_back(ball);
  return out;
}

void BallWorld::load() {
  auto first = _layout->getChildByName("ball");
  if (!first) {
    std::cerr << "frostpop: the level layout has no ball; nothing is built\n";
    return;
  }
  // The first ball sets the scale and diameter for every ball and star built below.
  _ballScale = first->scaleX();
  if (particles) particles->scale(_ballScale);
  _ballDiameter = first->width();

  for (int i = 0; i < _layout->numChildren(); ++i) {
    auto clip = std::dynamic_pointer_cast<rt::MovieClip>(_layout->getChildAt(i));
    if (!clip) continue;
    const std::string& name = clip->name();
    std::shared_ptr<WorldObject> made;
    if (name == "wall") {
      made = std::make_shared<Box>(clip);
      clip->setVisible(false);
    } else if (name == "glue") {
      made = std::make_shared<Glue>(clip);
      clip->setVisible(false);
    } else if (name == "ball") {
      const std::uint32_t color = clip->colorTransform().color();
      auto view = std::make_shared<BallView>(color, _ballDiameter, _ballScale, true);
      view->setX(clip->x());
      view->setY(clip->y());
      _layout->removeChild(clip);
      // The clip has left the layout, so the next child now sits at i; stepping back keeps the
      // loop from skipping it.
      --i;
      _ballsLayer->addChild(view);
      made = addBall(view, true);
    } else if (name == "rope") {
      made = std::make_shared<Rope>(clip);
    } else if (name == "star") {
      auto view = std::make_shared<BallView>(BallType::STAR, _ballDiameter, _ballScale, true);
      view->setX(clip->x());
      view->setY(clip->y());
      // This moves the authored clip out of the layout and into the view, which is why i steps
      // back here too.
      view->changeSprite(clip);
      _ballsLayer->addChild(view);
      --i;
      auto star = addBall(view, true);
      star->attached.add(this, &BallWorld::onStarPicked);
      made = star;
    } else if (name == "anyball" || name == "removecolor") {
      auto present = std::make_shared<BonusPresent>(clip, name);
      present->destroyed.addOnce(this, &BallWorld::onPresentCollected);
      // Index 1 is just above the back layer and pushes the balls layer up, so balls are drawn
      // over the booster. Only children already visited shift, so i stays correct.
      _layout->setChildIndex(clip, 1);
      made = present;
    }
    if (made) addChild(made);
  }
  initTemperature();
}

std::shared_ptr<Ball> BallWorld::addBall(const std::shared_ptr<BallView>& view, bool fromLayout) {
  auto ball = std::make_shared<Ball>(view, fromLayout ? temperature : 1.0);
  // A layout ball counts as attached from the start, so the handler is called directly, with no
  // other body. A shot reaches the same handler at its first attachment.
  if (fromLayout)
    onBallAttached(ball.get(), nullptr);
  else
    ball->attached.addOnce(this, &BallWorld::onBallAttached);
  return ball;
}

void BallWorld::initTemperature() {
  temperature = _initialTemperature;
  if (temperature <= 0 || _bottomLine == 0) return;
  for (const auto& child : std::vector<std::shared_ptr<WorldObject>>(_bodies)) {
    auto ball = std::dynamic_pointer_cast<Ball>(child);
    if (!ball) continue;
    const double p = ball->y() / _bottomLine;
    // Warmth rises from the bottom line: with the line at 600 and temperature 0.25, a ball at y
    // 480 has p 0.8, and 0.25 > 0.2 warms it; one at y 300 is left as it was built.
    if (temperature > 1 - p) ball->initTemperature(1);
  }
}

void BallWorld::update(double dt) {
  physicsTime += dt;
  // The remainder is carried to the next frame: a dt of 0.08 gives two steps and leaves about
  // 0.013.
  while (physicsTime >= PHYSICS_STEP) {
    step();
    physicsTime -= PHYSICS_STEP;
  }
  childPass(dt);
  logicTime += dt;
  if (logicTime > LOGIC_INTERVAL) {
    logicTick();
    // Set to zero rather than reduced by the interval, so a long frame gives one tick, not
    // several.
    logicTime = 0;
  }
}

void BallWorld::step() {
  _listener->setStepping(true);
  _physics->Step(static_cast<float>(PHYSICS_STEP), 7, 7);
  _listener->setStepping(false);
  // Box2D locks the world during Step, when bodies and joints cannot be created or destroyed, so
  // the rules wait until it has returned.
  _listener->runRules();
}

void BallWorld::logicTick() {
  // Nothing is destroyed during the tick (it only marks), so the list can be walked as it is;
  // the length is read afresh in case a listener adds to it.
  for (std::size_t i = 0; i < _bodies.size(); ++i) {
    WorldObject* child = _bodies[i].get();
    // Freezing and thawing change a body's type, never its place: one reading of y serves the
    // whole tick.
    const double y = child->y();
    if (child->isBall()) {
      auto* ball = static_cast<Ball*>(child);
      const double p = _bottomLine > 0 ? y / _bottomLine : 0;
      // Warmth works from the bottom line up and cold from the top down. With the line at 600,
      // 0.25 reaches balls below y 450 and -0.25 those above y 150; the others are given 0.
      // Between -0.01 and 0.01 no ball is updated.
      if (temperature > 0.01)
        ball->updateTemperature(temperature > 1 - p ? temperature : 0);
      else if (temperature < -0.01)
        ball->updateTemperature(temperature < -p ? temperature : 0);
      checkBelowLine(*ball, y);
    }
    if (y > SCREEN_HEIGHT) removeChild(child);
  }
}

void BallWorld::checkBelowLine(Ball& ball, double y) {
  // The flag allows one pending check per ball; it stays set until judgeBelowLine clears it.
  if (!ball.isGlued() || y <= _bottomLine || ball.isBelowLine()) return;
  ball.setBelowLine(true);
  BoardSound::play("belowline", 0.4);
  BelowLineCheck check;
  check.serial = ball.serial();
  check.ball = std::static_pointer_cast<Ball>(ball.shared_from_this());
  const std::uint64_t serial = check.serial;
  // The timer carries the serial, not the ball, so it does not keep the ball alive.
  check.timer = rt::Anim::timers().start(LOGIC_INTERVAL * 1000.0, [this, serial] { judgeBelowLine(serial); });
  ballTimeouts.push_back(check);
  ball.destroyed.add(this, &BallWorld::onCheckedBallDestroyed);
}

void BallWorld::onCheckedBallDestroyed(WorldObject* object) {
  auto* ball = static_cast<Ball*>(object);
  for (auto& check : ballTimeouts) {
    if (check.serial != ball->serial() || check.gone) continue;
    // Marking the entry keeps the first reading if the signal comes again. The entry itself stays
    // for the timer to judge.
    check.gone = true;
    check.glued = ball->isGlued();
    check.y = ball->y();
  }
}

void BallWorld::judgeBelowLine(std::uint64_t serial) {
  auto it = std::find_if(ballTimeouts.begin(), ballTimeouts.end(),
                         [serial](const BelowLineCheck& c) { return c.serial == serial; });
  if (it == ballTimeouts.end()) return;
  const BelowLineCheck check = *it;
  // Erased before the signal goes out, because a listener that destroys the board clears this
  // list.
  ballTimeouts.erase(it);
  auto ball = check.ball.lock();
  const bool glued = ball && !ball->isDestroyed() ? ball->isGlued() : check.glued;
  const double y = ball && !ball->isDestroyed() ? ball->y() : check.y;
  if (ball) ball->destroyed.remove(this, &BallWorld::onCheckedBallDestroyed);
  // A ball that died while glued and under the line still loses the level. One that came loose or
  // moved back up is cleared, so it can be checked again.
  if (glued && y > _bottomLine) {
    messed_up.dispatch();
  } else if (ball) {
    ball->setBelowLine(false);
  }
}

std::shared_ptr<Ball> BallWorld::shootBall(const std::shared_ptr<BallView>& view, double angle) {
  _ballsLayer->addChild(view);
  view->setY(view->y() / iosAd::scaleYY);
  auto ball = addBall(view, false);
  // The ball has to join the board before impulse, which does nothing while there is no physics
  // body. The handler set in addBall is already waiting by then.
  addChild(ball);
  ball->impulse(angle, SHOT_SPEED * (_gravity > 0 ? 1.0 : 0.7));
  if (particles) particles->addTrail(view);
  ball->attached.addOnce(this, &BallWorld::removeTrail);
  ball->destroyed.addOnce(this, &BallWorld::onShotDestroyed);
  // Undone in onBallAttached, so the failure is reported only when the booster is destroyed
  // without having attached.
  if (view->color() == BallType::REMOVECOLOR) ball->destroyed.addOnce(this, &BallWorld::onRemoveFailed);
  return ball;
}

void BallWorld::removeTrail(Ball* ball, Body*) {
  if (particles && ball) particles->removeTrail(ball->view().get());
}

void BallWorld::onShotDestroyed(WorldObject* object) { removeTrail(static_cast<Ball*>(object), nullptr); }

void BallWorld::onBallAttached(Ball* ball, Body*) {
  if (!BallType::isSpecial(ball->color)) {
    colorballAdded.dispatch(ball->color);
  } else if (ball->color == BallType::REMOVECOLOR) {
    remove_used.dispatch();
    ball->destroyed.remove(this, &BallWorld::onRemoveFailed);
  }
  ball->unglued.addOnce(this, &BallWorld::onBallDetached);
  ball->groupUnglued.add(this, &BallWorld::onGroupDetached);
  // Any new attachment ends the chance of a combo.
  waitingForCombo = false;
}

void BallWorld::onBallDetached(Ball* ball) {
  if (!BallType::isSpecial(ball->color)) colorballRemoved.dispatch(ball->color);
  const auto& view = ball->view();
  if (ball->isFrozen() && particles) particles->hit(view->x(), view->y());
  // Moving the view to the back layer draws the loose ball half transparent, behind the attached
  // ones.
  _backLayer->addChild(view);
}

void BallWorld::onGroupDetached(std::string kind, std::uint32_t count) {
  if (kind == ComboType::MULTI) {
    BoardSound::play("break", 0.6);
    // Only balls beyond the needed match are reported: with a match of 3, a group of 5 sends 2 and
    // a group of 3 sends nothing. A second such group before any ball attaches also sends a combo
    // worth 3.
    if (count > _ballsMatch) combo.dispatch(std::string(ComboType::MULTI), count - _ballsMatch);
    if (waitingForCombo)
      combo.dispatch(std::string(ComboType::COMBO), _ballsMatch);
    else
      waitingForCombo = true;
  } else if (kind == ComboType::EXTRA) {
    // Half the group, rounded down: 5 balls send 2.
    combo.dispatch(std::string(ComboType::EXTRA), static_cast<std::uint32_t>(count * 0.5));
  }
}

void BallWorld::onPresentCollected(WorldObject* object) {
  if (auto* present = dynamic_cast<BonusPresent*>(object)) bonus.dispatch(present->type());
}

void BallWorld::onStarPicked(Ball* star, Body* other) {
  auto* ball = dynamic_cast<Ball*>(other);
  // Only a freshly shot ball touching a star already in place picks it up. The connection is not a
  // one-time one, so a contact turned away here leaves the star ready for the next.
  if (!ball || star->isFresh() || !ball->isFresh() || ball->color == BallType::STAR) return;
  ball->unglue();
  star->unglue();
  removeChild(star);
  starPicked.dispatch(star->view()->x(), star->view()->y());
}

void BallWorld::onRemoveFailed(WorldObject*) { remove_failed.dispatch(); }

void BallWorld::destroy() {
  if (isDestroyed()) return;
  // Listeners are dropped first, so the teardown below is not reported as play.
  colorballAdded.removeAll();
  colorballRemoved.removeAll();
  messed_up.removeAll();
  remove_used.removeAll();
  remove_failed.removeAll();
  bonus.removeAll();
  combo.removeAll();
  starPicked.removeAll();
  WorldObject::destroy();
  // The timer callbacks hold a raw this, so none may outlive the board.
  for (const auto& check : ballTimeouts) rt::Anim::timers().cancel(check.timer);
  ballTimeouts.clear();
  // The world goes before the listener it points to, and after the base teardown, since
  // Body::destroy still calls into it.
  _physics.reset();
  _listener.reset();
}
