/*
 * Flies trial shots in a private Box2D world whose fixtures still point at the real board objects.
 * The constructor fills that world with static copies; each trace adds one moving ball, steps it,
 * and after every step lets holds judge what the contact listener gathered. The ball is taken out
 * at the end, so one tracer serves many traces in a row. They share the world and the listener, so
 * they must not overlap, and the board objects must stay alive as long as shots are traced.
 */
#include "ShotTracer.hpp"

#include <cmath>

#include "board/Ball.hpp"
#include "board/BallType.hpp"
#include "board/BallWorld.hpp"
#include "board/BonusPresent.hpp"
#include "board/Box.hpp"

namespace {
constexpr double PPM = WorldObject::pixels_pm;
// The shot's own filter on the board: it is a shot (16) and meets walls, boxes and balls (7).
constexpr std::uint16_t SHOT_CATEGORY = 16;
constexpr std::uint16_t SHOT_MASK = 7;

// Reads the board object's state at the time of the trace, not of the copy. For an ordinary shot a
// ball that is neither glued nor frozen acts like a wall; for a REMOVECOLOR shot a ball of colour
// 4 or lower does, and so does glue.
bool holds(Body* body, std::uint32_t shotColor) {
  if (auto* ball = dynamic_cast<Ball*>(body)) {
    if (ball->isFalling()) return false;
    if (shotColor == BallType::REMOVECOLOR) return ball->color > 4;
    return ball->isGlued() || ball->isFrozen();
  }
  if (dynamic_cast<Glue*>(body)) return shotColor != BallType::REMOVECOLOR;
  return false;
}
}  // namespace

// Box2D reports contacts in the middle of Step, while the world is locked, so this only notes the
// other side and leaves the judging to trace.
class ShotTracer::Contacts : public b2ContactListener {
 public:
  void BeginContact(b2Contact* contact) override {
    b2Fixture* a = contact->GetFixtureA();
    b2Fixture* b = contact->GetFixtureB();
    b2Fixture* other = nullptr;
    if (a->GetBody() == shot) other = b;
    if (b->GetBody() == shot) other = a;
    if (!other) return;
    seen.push_back(reinterpret_cast<Body*>(other->GetUserData().pointer));
  }
  b2Body* shot = nullptr;
  std::vector<Body*> seen;
};

ShotTracer::ShotTracer(const BallWorld& world, bool withBalls)
    : scratch(std::make_unique<b2World>(world.physics() ? world.physics()->GetGravity() : b2Vec2(0, 9.8f))),
      contacts(std::make_unique<Contacts>()) {
  scratch->SetContactListener(contacts.get());
  bottom = BallWorld::SCREEN_HEIGHT;
  bool radiusKnown = false;
  // Without physics the scratch world stays empty: shots fly at the default radius and nothing
  // holds them.
  if (!world.physics()) return;
  for (b2Body* body = world.physics()->GetBodyList(); body; body = body->GetNext()) {
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
      const b2Filter filter = f->GetFilterData();
      // Only what a shot can meet: the other side must list the shot, the shot the other side.
      if ((filter.categoryBits & SHOT_MASK) == 0 || (filter.maskBits & SHOT_CATEGORY) == 0) continue;
      Body* owner = reinterpret_cast<Body*>(f->GetUserData().pointer);
      if (!owner) continue;
      if (!withBalls && dynamic_cast<Ball*>(owner)) {
        // Balls left out of the copy still give the radius, which sizes the shot.
        if (!radiusKnown && f->GetShape()->GetType() == b2Shape::e_circle) {
          radius = f->GetShape()->m_radius;
          radiusKnown = true;
        }
        continue;
      }
      if (!radiusKnown && dynamic_cast<Ball*>(owner) && f->GetShape()->GetType() == b2Shape::e_circle) {
        radius = f->GetShape()->m_radius;
        radiusKnown = true;
      }
      b2BodyDef def;
      def.type = b2_staticBody;
      def.position = body->GetPosition();
      def.angle = body->GetAngle();
      b2Body* copy = scratch->CreateBody(&def);
      b2FixtureDef fd;
      fd.shape = f->GetShape();
      fd.friction = f->GetFriction();
      fd.restitution = f->GetRestitution();
      fd.restitutionThreshold = f->GetRestitutionThreshold();
      fd.density = f->GetDensity();
      fd.filter = filter;
      fd.userData.pointer = reinterpret_cast<std::uintptr_t>(owner);
      copy->CreateFixture(&fd);
    }
  }
}

// Defined here because destroying the unique_ptr needs the complete Contacts type, which the
// header only declares.
ShotTracer::~ShotTracer() = default;

ShotTrace ShotTracer::trace(b2Vec2 start, double angle, double speed, std::uint32_t color,
                            double maxSeconds) const {
  ShotTrace result;
  // The shot ball as the board makes it: a bullet circle without friction, a little bounce, light
  // damping, no turning.
  b2BodyDef def;
  def.type = b2_dynamicBody;
  def.bullet = true;
  def.fixedRotation = true;
  def.linearDamping = 0.3f;
  def.angularDamping = 100.0f;
  def.position.Set(static_cast<float>(start.x / PPM), static_cast<float>(start.y / PPM));
  b2Body* shot = scratch->CreateBody(&def);
  b2CircleShape shape;
  shape.m_radius = static_cast<float>(radius);
  b2FixtureDef fd;
  fd.shape = &shape;
  fd.friction = 0;
  fd.restitution = 0.1f;
  fd.density = 0.7f;
  fd.filter.categoryBits = SHOT_CATEGORY;
  fd.filter.maskBits = SHOT_MASK;
  shot->CreateFixture(&fd);
  shot->SetLinearVelocity(
      b2Vec2(static_cast<float>(std::cos(angle) * speed), static_cast<float>(std::sin(angle) * speed)));

  contacts->shot = shot;
  contacts->seen.clear();
  const int steps = static_cast<int>(maxSeconds / BallWorld::PHYSICS_STEP);
  for (int i = 0; i < steps; ++i) {
    // Emptied before every step, so that touched lists only bodies met in the step that stuck the
    // shot.
    contacts->seen.clear();
    scratch->Step(static_cast<float>(BallWorld::PHYSICS_STEP), 7, 7);
    const b2Vec2 p = shot->GetPosition();
    const b2Vec2 px(static_cast<float>(p.x * PPM), static_cast<float>(p.y * PPM));
    result.path.push_back(px);
    result.seconds = (i + 1) * BallWorld::PHYSICS_STEP;
    // The loop goes on after a hold: a shot landing between two balls reports both, and a wall met
    // in the same step still counts as a bounce.
    for (Body* body : contacts->seen) {
      if (holds(body, color)) {
        result.stuck = true;
        result.touched.push_back(body);
      } else {
        ++result.bounces;
        if (dynamic_cast<BonusPresent*>(body)) ++result.boxHits;
      }
    }
    if (result.stuck) {
      result.rest = px;
      break;
    }
    // The whole ball must be below the field: with bottom 853 and a ball of 16 pixels, past 869.
    // Here, as when time runs out, stuck stays false and rest stays 0, 0.
    if (px.y > bottom + radius * PPM) break;
  }
  contacts->shot = nullptr;
  scratch->DestroyBody(shot);
  return result;
}
