/*
 * Carries a ball from shot to fall. Gluing adds Box2D joints, merges the colour lists of matching
 * balls and notes differing balls as neighbours; a list that reaches ballsMatch starts a timer on
 * one ball, whose update later drops the whole list. A dropped ball makes its neighbours check
 * whether a glue point still holds them, so falls spread through the cluster. A static removal
 * colour links all balls, which notice it in their own updates. Joints and body types change here,
 * so this must run outside the engine's step.
 */
#include "board/Ball.hpp"

#include <algorithm>
#include <cmath>

#include "board/BallType.hpp"
#include "board/BallView.hpp"
#include "board/BoardSound.hpp"
#include "board/Box.hpp"
#include "board/ComboType.hpp"
#include "core/MathUtil.hpp"
#include "platform/anim/Anim.hpp"
#include "platform/display/DisplayObjectContainer.hpp"

std::uint32_t Ball::ballsMatch = 5;
std::uint32_t Ball::ballsDestroyed = 0;
std::uint32_t Ball::removedColor = 0;
b2AABB Ball::queryBox;

namespace {
constexpr std::uint16_t MASK_FROZEN = 23;  // wall + box + ball + shot
constexpr std::uint16_t MASK_THAWED = 7;   // wall + box + ball

bool contains(const std::vector<BallRef>& list, std::uint64_t serial) {
  return std::any_of(list.begin(), list.end(), [serial](const BallRef& r) { return r.serial == serial; });
}
}  // namespace

void Ball::setBallsMatch(std::uint32_t match) {
  ballsMatch = match;
  // A colour left from an earlier removal hit would make balls of that colour mark themselves on
  // their next update.
  removedColor = 0;
}

Ball::Ball(std::shared_ptr<BallView> view, double temperature)
    : Circle(view, view->radius),
      frozen(temperature <= 0),
      color(view->color()),
      _view(view),
      _temperature(temperature) {
  _isBall = true;
  BODY_DEF.bullet = !frozen;
  BODY_DEF.type = frozen ? b2_staticBody : b2_dynamicBody;
  FIXTURE_DEF.filter.categoryBits = frozen ? COLL_BALL : COLL_SHOT;
  FIXTURE_DEF.filter.maskBits = frozen ? MASK_FROZEN : MASK_THAWED;
}

Ball::~Ball() = default;

std::shared_ptr<Ball> Ball::self() { return std::static_pointer_cast<Ball>(shared_from_this()); }

void Ball::make(b2World* world) {
  // Done here and not in the constructor, because ref() needs shared_from_this, which works only
  // once a shared_ptr owns the ball.
  colorGroup = std::make_shared<ColorGroup>();
  colorGroup->push_back(ref());
  Body::make(world);
  hasBody = _obj != nullptr;
  // Box2D makes no contacts between two static bodies, so a frozen ball must look for its
  // neighbours itself. Touching balls of equal size have centres 2 radii apart; 2.3 leaves some
  // slack.
  if (frozen) glueIfNear(2.3 * _radius);
}

void Ball::glueTo(Body* body, std::optional<b2Vec2> point, const ContactFacts* facts) {
  if (!body || !_obj || !body->_obj) return;
  Ball* other = dynamic_cast<Ball*>(body);
  if (falling) return;
  if (other && other->falling) return;
  // Two loose balls do not stick together: at least one must already be glued or frozen.
  if (other && !(glued || frozen) && !(other->glued || other->frozen)) return;

  if (color == BallType::REMOVECOLOR) {
    removecolorHit(body);
    return;
  }

  auto* glue = dynamic_cast<Glue*>(body);
  auto* ropeEnd = dynamic_cast<RopeEnd*>(body);
  const std::uint32_t n = getJointCountWith(*body);
  // A pair gets one joint. Only an unfrozen ball on a glue point may add a second.
  if (!(n == 0 || (n == 1 && !frozen && glue))) return;

  _obj->SetBullet(false);
  setFilter(COLL_BALL, MASK_FROZEN);

  const b2Vec2 centre = _obj->GetPosition();
  if (ropeEnd) {
    jointRevolute(*body, centre);
  } else {
    const b2Vec2 anchor = (point && !other) ? *point : body->_obj->GetWorldCenter();
    // The length is judged where the ball was when it touched, not where the step left it.
    const b2Vec2 judgedCentre = facts ? facts->centre : centre;
    const double initialLength = (anchor - judgedCentre).Length();
    if (other) {
      makeSpring(*body, centre, anchor, 2 * _radius, 10, 1, false);
    } else {
      // With a radius of 1, a glue point judged 1.4 away gets no joint and the ball is not marked
      // as glued.
      if (initialLength > 1.3 * _radius) return;
      makeSpring(*body, centre, anchor, _radius, 5, 100, true);
    }
  }

  if (!glued) {
    const b2Vec2 v = facts ? facts->velocity : _obj->GetLinearVelocity();
    // Above 20 m/s (400 squared) the ball is braked hard; updateActive lowers the damping again
    // once the speed is under 15 m/s (225 squared).
    if (v.LengthSquared() > 400) _obj->SetLinearDamping(5);
    // Set before the signal and before the colour merge below, which counts only glued balls.
    glued = true;
    attached.dispatch(this, body);
  }

  if (other) {
    other->glued = true;
    other->attached.dispatch(other, this);
    if (!frozen) BoardSound::play("ball.hit", 1);
    mergeColorGroups(*other);
    addNeighbours(*other);
  } else if (ropeEnd) {
    checkConnections();
  } else if (glue) {
    if (!frozen && n == 0) BoardSound::play("wall.glue", 1);
  }
}

// Moves this ball's whole list into the other's, so that all members share one list. With
// ballsMatch at 5, a list of 2 joining a list of 3 gives 5 and can start the break timer.
void Ball::mergeColorGroups(Ball& other) {
  if (!other._view->sameColor(color) || colorGroup == other.colorGroup) return;
  const std::shared_ptr<ColorGroup> target = other.colorGroup;
  const ColorGroup mine = *colorGroup;  // the list as it stood when the walk began
  for (const BallRef& m : mine) {
    if (contains(*target, m.serial)) continue;
    target->push_back(m);
    if (auto ball = m.ball.lock()) ball->colorGroup = target;
  }
  if (frozen || colorGroup->size() < ballsMatch) return;
  // This can glue more close balls and so re-enter this method, growing or replacing colorGroup
  // before the count below.
  if (!stopped) glueIfNear(GLUE_NEAR_RADII * _radius);
  auto fresh = std::make_shared<ColorGroup>();
  for (const BallRef& m : *colorGroup) {
    auto ball = m.ball.lock();
    if (ball && ball->glued) fresh->push_back(m);
  }
  colorGroup = fresh;
  // Members not yet glued were left out, so 5 with one loose counts as 4 and starts nothing. A
  // timer already running starts over from zero.
  if (colorGroup->size() >= ballsMatch) unglueTimer = 0.0;
}

void Ball::addNeighbours(Ball& other) {
  const bool differ = color != other.color || color == BallType::ANYBALL || other.color == BallType::ANYBALL;
  // Entries are added to both balls at once, so looking in one list is enough to avoid duplicates.
  if (!differ || contains(neighbours, other.serial())) return;
  neighbours.push_back(other.ref());
  other.neighbours.push_back(ref());
}

void Ball::glueIfNear(double d) {
  if (!_obj || !_world) return;
  const b2Vec2 p = _obj->GetPosition();
  queryBox.lowerBound.Set(p.x - static_cast<float>(d), p.y - static_cast<float>(d));
  queryBox.upperBound.Set(p.x + static_cast<float>(d), p.y + static_cast<float>(d));

  // Gather first, then glue: gluing may thaw balls, which must not happen while the engine walks
  // its tree. Nothing is made or destroyed in between, so the set is the one the query saw.
  struct Collector : b2QueryCallback {
    std::vector<b2Fixture*> found;
    bool ReportFixture(b2Fixture* f) override {
      found.push_back(f);
      return true;
    }
  } collector;
  _world->QueryAABB(&collector, queryBox);

  for (b2Fixture* f : collector.found) {
    Body* body = Body::fromFixture(f);
    if (!body || body == this || !_obj) continue;
    if (auto* ball = dynamic_cast<Ball*>(body)) {
      if (!ball->_obj) continue;
      const b2Vec2 q = ball->_obj->GetPosition();
      const b2Vec2 here = _obj->GetPosition();
      const double dist = MathUtil::distance(here.x, here.y, q.x, q.y);
      // The query box reaches past the circle of radius d: a ball offset by 2 radii on both axes
      // is about 2.83 radii away and is refused at 2.25.
      if (dist < d && !jointExists(*ball)) glueTo(ball, q);
    } else if (auto* glue = dynamic_cast<Glue*>(body)) {
      glueTo(glue, findClosestPoint(*glue));
    }
  }
}

void Ball::update(double dt) {
  // Most of a board: done without the picture, and for a frozen ball without the body.
  if (isQuiet()) {
    if (frozen) {
      if (hasBody && glued) sinceGluedTimer += dt;
      return;
    }
    if (_obj && !(_obj->IsAwake() && _obj->GetType() == b2_dynamicBody)) {
      if (glued) sinceGluedTimer += dt;
      return;
    }
  }
  updateActive(dt);
}

void Ball::updateActive(double dt) {
  if (!_obj) return;
  if (glued) sinceGluedTimer += dt;

  // A frozen ball's body is static: no need to ask the engine about it.
  const bool moving = !stopped || (!frozen && _obj->IsAwake() && _obj->GetType() == b2_dynamicBody);
  if (moving) {
    if (auto parent = _view->parent()) {
      _view->setX(_obj->GetPosition().x * pixels_pm - parent->x());
      _view->setY(_obj->GetPosition().y * pixels_pm - parent->y());
    } else {
      _view->setX(_obj->GetPosition().x * pixels_pm);
      _view->setY(_obj->GetPosition().y * pixels_pm);
    }
    const double v2 = _obj->GetLinearVelocity().LengthSquared();
    // Two thresholds keep the state from flickering. Under 0.001 the stop time adds up, over 0.02
    // it is cleared, and in between nothing changes. At 60 updates a second, 0.12 s takes 8 slow
    // frames.
    if (v2 < STOP_SPEED_SQ) {
      if (!stopped) {
        stopTimer += dt;
        if (stopTimer >= STOP_TIME) {
          // Runs while stopped is still false, so a merge it causes may search for close balls
          // too.
          glueIfNear(GLUE_NEAR_RADII * _radius);
          stopped = true;
        }
      }
    } else if (v2 > MOVE_SPEED_SQ) {
      stopTimer = 0;
      stopped = false;
    }
    if (_obj && _obj->GetLinearDamping() > 1 && v2 < 225) _obj->SetLinearDamping(0.3f);
  } else {
    stopped = true;
  }

  // Removal marks and the fall they bring.
  if (!removingTimer) {
    // Values 0 and 1 never mark a ball. Once the timer runs, a later change of removedColor does
    // not cancel it.
    if (removedColor > 1 && removedColor == color) {
      _view->addMark();
      removingTimer = 0.0;
    }
  } else {
    *removingTimer += dt;
    if (*removingTimer >= REMOVE_DELAY && glued) {
      unglue();
      BoardSound::play("break", 1);
    }
  }

  if (unglueTimer) {
    *unglueTimer += dt;
    if (*unglueTimer >= BREAK_DELAY && glued) unglueColorGroup();
  }
}

void Ball::unglueColorGroup() {
  const std::shared_ptr<ColorGroup> list = colorGroup;
  if (!list || list->empty()) return;
  const auto n = static_cast<std::uint32_t>(list->size());
  groupUnglued.dispatch(std::string(ComboType::MULTI), n);
  // Each unglue below adds to this shared count, including those of balls that lose their support
  // on the way. If a list of 5 brings down 8 balls, MULTI reports 5 and EXTRA reports 3.
  ballsDestroyed = 0;
  const ColorGroup members = *list;
  for (const BallRef& m : members)
    if (auto ball = m.ball.lock()) ball->unglue();
  list->clear();
  // Signed, because members that were already falling are not counted: 5 members with 3 new falls
  // give -2, and no EXTRA is sent.
  const auto e = static_cast<std::int64_t>(ballsDestroyed) - static_cast<std::int64_t>(n);
  if (e > 0) groupUnglued.dispatch(std::string(ComboType::EXTRA), static_cast<std::uint32_t>(e));
}

void Ball::unglue() {
  if (falling) return;
  // Set first to end the recursion: the neighbours' checks below can come back to this ball.
  falling = true;
  // A REMOVECOLOR ball is let through unglued, because glueTo hands it to removecolorHit before
  // any joint is made.
  if (!glued && color != BallType::REMOVECOLOR) return;
  if (!_obj) return;
  _obj->SetBullet(false);
  setFilter(COLL_FALL, COLL_FALL + COLL_WALL);
  // The joints must go before the neighbours check their support, or their walk would still pass
  // through this ball.
  deleteAllJoints();
  unglued.dispatch(this);
  unfreeze(true);
  glued = false;
  const std::vector<BallRef> around = neighbours;
  for (const BallRef& n : around)
    if (auto ball = n.ball.lock()) ball->checkConnections();
  ++ballsDestroyed;
  const double angle = rt::Anim::random().nextDouble() * 360;
  const double speed = rt::Anim::random().nextDouble() * 5;
  impulse(angle, speed);
}

// Walks the joints from this ball through the cluster. Reaching a glue point ends the walk with no
// change. With only a rope end the whole cluster thaws but stays joined; with neither, every ball
// reached is unglued.
void Ball::checkConnections() {
  if (!_obj) return;
  std::vector<Ball*> visited;
  std::vector<Ball*> stack{this};
  bool supported = false;
  bool rope = false;
  auto seen = [&](Ball* b) {
    // Looking in both lists queues a ball only once, so rings of joined balls do not loop forever.
    return std::find(visited.begin(), visited.end(), b) != visited.end() ||
           std::find(stack.begin(), stack.end(), b) != stack.end();
  };
  while (!stack.empty() && !supported) {
    Ball* b = stack.back();
    stack.pop_back();
    visited.push_back(b);
    if (!b->_obj) continue;
    for (b2JointEdge* e = b->_obj->GetJointList(); e; e = e->next) {
      Body* o = Body::fromBody(e->other);
      if (auto* ball = dynamic_cast<Ball*>(o)) {
        if (!seen(ball)) stack.push_back(ball);
      } else if (dynamic_cast<Glue*>(o)) {
        supported = true;
      } else if (dynamic_cast<RopeEnd*>(o)) {
        rope = true;
      }
    }
  }
  if (supported) return;
  // Keep the visited balls alive while their falls run: a fall can reach any of them.
  std::vector<std::shared_ptr<Ball>> keep;
  keep.reserve(visited.size());
  for (Ball* b : visited) keep.push_back(b->self());
  if (rope) {
    for (auto& b : keep) b->unfreeze(true);
  } else {
    for (auto& b : keep) b->unglue();
  }
}

void Ball::freeze() {
  if (frozen) return;
  setBodyType(b2_staticBody);
  _view->freeze(false);
  frozen = true;
  // Even odds: a draw of 0.3 gives 1.8, cut to 1, and 0.7 gives 2.2, cut to 2.
  const int digit = static_cast<int>(rt::Anim::random().nextDouble() + 1.5);
  BoardSound::play(digit == 1 ? "freeze1" : "freeze2", 0.8);
}

void Ball::unfreeze(bool instant) {
  if (!frozen) return;
  setBodyType(b2_dynamicBody);
  _view->unfreeze(instant);
  frozen = false;
  if (!instant) BoardSound::play("thaw", 1);
}

void Ball::updateTemperature(double target) {
  if (!glued) return;
  // Closes 4% of the gap per call, whatever the frame time. From 1 towards -1, a glued ball drops
  // below -0.1 and freezes on the 20th call. The band from -0.1 to 0.1 keeps it from switching
  // back and forth.
  _temperature += (target - _temperature) * TEMPERATURE_RATE;
  if (!frozen && _temperature < -0.1) {
    freeze();
  } else if (frozen && _temperature > 0.1) {
    // Sent before the change, so listeners still see the ball as frozen.
    unfreezed.dispatch(this);
    unfreeze(false);
  }
}

// Unlike updateTemperature, this jumps straight to the value, works on loose balls, and thaws
// without sound or signal.
void Ball::initTemperature(double t) {
  _temperature = t;
  if (!frozen && t < -0.1)
    freeze();
  else if (frozen && t > 0.1)
    unfreeze(true);
}

void Ball::removecolorHit(Body* body) {
  auto* other = dynamic_cast<Ball*>(body);
  // Anything but a ball with a colour above 4 is ignored, and this ball stays as it is.
  if (!other || other->color <= 4) return;
  removedColor = other->color;
  attached.dispatch(this, body);
  unglue();
}

bool Ball::isBelowLine() const { return _view->inDanger(); }
void Ball::setBelowLine(bool below) { _view->setDanger(below); }

void Ball::destroy() {
  if (isDestroyed()) return;
  // Balls not yet marked are spared from now on; those already marked keep their timers.
  if (color == BallType::REMOVECOLOR) removedColor = 0;
  // Listeners are dropped before the body goes, so these signals reach nobody during the teardown.
  attached.removeAll();
  unglued.removeAll();
  unfreezed.removeAll();
  groupUnglued.removeAll();
  Body::destroy();
  hasBody = _obj != nullptr;
}
