#include "board/BallContactListener.hpp"

#include <box2d/b2_distance.h>

#include <algorithm>
#include <utility>

#include "board/Ball.hpp"
#include "board/BoardSound.hpp"
#include "board/BonusPresent.hpp"
#include "board/Box.hpp"

b2WorldManifold BallContactListener::worldManifold;

namespace {
// Two shapes this close (metres) still touch.
constexpr float TOUCH_SLOP = 0.02f;

bool stillTouching(const std::weak_ptr<WorldObject>& wa, const std::weak_ptr<WorldObject>& wb) {
  auto a = std::static_pointer_cast<Body>(wa.lock());
  auto b = std::static_pointer_cast<Body>(wb.lock());
  if (!a || !b || !a->fixture() || !b->fixture()) return false;
  b2DistanceInput input;
  input.proxyA.Set(a->fixture()->GetShape(), 0);
  input.proxyB.Set(b->fixture()->GetShape(), 0);
  input.transformA = a->_obj->GetTransform();
  input.transformB = b->_obj->GetTransform();
  input.useRadii = true;
  b2SimplexCache cache;
  cache.count = 0;
  b2DistanceOutput output;
  b2Distance(&output, &cache, &input);
  return output.distance <= TOUCH_SLOP;
}

std::pair<std::uint64_t, std::uint64_t> key(const Body* a, const Body* b) {
  return std::minmax(a->serial(), b->serial());
}
}  // namespace

double BallContactListener::knockVolume(double speed) { return std::min(speed * speed / 400.0, 1.0) * 0.7; }

void BallContactListener::BeginContact(b2Contact* contact) {
  Body* a = Body::fromFixture(contact->GetFixtureA());
  Body* b = Body::fromFixture(contact->GetFixtureB());
  if (!a || !b || !a->_obj || !b->_obj) return;

  const auto [lo, hi] = key(a, b);
  auto it =
      std::find_if(_parted.begin(), _parted.end(), [&](const Parted& p) { return p.lo == lo && p.hi == hi; });
  if (it != _parted.end()) {
    // The same touch as before the type change: nothing new comes of it.
    _parted.erase(it);
    return;
  }

  Record r{a,
           b,
           b2Vec2_zero,
           false,
           a->_obj->GetPosition(),
           a->_obj->GetLinearVelocity(),
           b->_obj->GetPosition(),
           b->_obj->GetLinearVelocity()};
  worldManifold = b2WorldManifold();
  contact->GetWorldManifold(&worldManifold);
  if (contact->GetManifold()->pointCount > 0) {
    r.point = worldManifold.points[0];
    r.hasPoint = true;
  }
  _records.push_back(r);
}

void BallContactListener::EndContact(b2Contact* contact) {
  if (_stepping) return;
  Body* a = Body::fromFixture(contact->GetFixtureA());
  Body* b = Body::fromFixture(contact->GetFixtureB());
  if (!a || !b) return;
  const auto [lo, hi] = key(a, b);
  _parted.push_back(Parted{lo, hi, a->weak_from_this(), b->weak_from_this()});
}

void BallContactListener::runRules() {
  // The engine reports nothing while the rules run (it is not stepping), but take the list out
  // first all the same. The two lists trade places and keep their room: no allocation per step.
  // Should a rule's listener step the board again, that inner pass takes a list of its own.
  std::vector<Record> inner;
  std::vector<Record>& running = _inRules ? inner : _running;
  const bool outer = !_inRules;
  _inRules = true;
  running.swap(_records);
  for (const Record& r : running) apply(r);
  running.clear();
  if (outer) _inRules = false;
  if (!_parted.empty()) std::erase_if(_parted, [](const Parted& p) { return !stillTouching(p.a, p.b); });
}

bool BallContactListener::goesFirst(const Ball& x, const b2Vec2& vx, const Ball& y, const b2Vec2& vy) {
  // A frozen ball never goes first; a loose ball before a glued one; the faster at the touch;
  // the older.
  if (x.isFrozen() != y.isFrozen()) return !x.isFrozen();
  if (x.isGlued() != y.isGlued()) return !x.isGlued();
  const float sx = vx.LengthSquared(), sy = vy.LengthSquared();
  if (sx != sy) return sx > sy;
  return x.serial() < y.serial();
}

void BallContactListener::apply(const Record& r) {
  Ball* ballA = dynamic_cast<Ball*>(r.a);
  Ball* ballB = dynamic_cast<Ball*>(r.b);
  std::optional<b2Vec2> point;
  if (r.hasPoint) point = r.point;

  if (ballA && ballB) {
    const bool aFirst = goesFirst(*ballA, r.velocityA, *ballB, r.velocityB);
    Ball* first = aFirst ? ballA : ballB;
    Ball* second = aFirst ? ballB : ballA;
    const ContactFacts facts =
        aFirst ? ContactFacts{r.centreA, r.velocityA} : ContactFacts{r.centreB, r.velocityB};
    first->glueTo(second, point, &facts);
    return;
  }

  Ball* ball = ballA ? ballA : ballB;
  if (!ball) return;
  Body* other = ballA ? r.b : r.a;
  const ContactFacts facts =
      ballA ? ContactFacts{r.centreA, r.velocityA} : ContactFacts{r.centreB, r.velocityB};
  if (dynamic_cast<Glue*>(other)) {
    ball->glueTo(other, point, &facts);
    return;
  }
  if (dynamic_cast<Box*>(other) && !dynamic_cast<BonusPresent*>(other)) {
    const double volume = knockVolume(facts.velocity.Length());
    if (volume > 0) BoardSound::play("wall.hit", volume);
  }
}
