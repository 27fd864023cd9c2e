/*
 * Ties a board object to a Box2D body: make creates the body from the two definitions, and destroy
 * removes it but keeps its last position. Before make, settings go into the definitions;
 * afterwards they go to the live fixture. Springs remember their frequency and damping ratio, so
 * they can be tuned again when a body changes type.
 */
#include "board/Body.hpp"

#include <box2d/b2_distance.h>

#include <bit>
#include <cmath>

namespace {
std::uint64_t nextSerial = 0;

// A spring's frequency and damping ratio live in its joint's user data, packed as two floats.
std::uintptr_t packSpring(double frequency, double ratio) {
  // The raw float bits are stored, frequency in the upper half and ratio in the lower, so both
  // come back exactly.
  const auto f = std::bit_cast<std::uint32_t>(static_cast<float>(frequency));
  const auto r = std::bit_cast<std::uint32_t>(static_cast<float>(ratio));
  return (static_cast<std::uintptr_t>(f) << 32) | r;
}
void unpackSpring(std::uintptr_t packed, float& frequency, float& ratio) {
  frequency = std::bit_cast<float>(static_cast<std::uint32_t>(packed >> 32));
  ratio = std::bit_cast<float>(static_cast<std::uint32_t>(packed & 0xffffffffu));
}
constexpr float SPRING_MAX_LENGTH = 1000.0f;  // metres: far beyond the field
}  // namespace

Body::Body(std::shared_ptr<rt::DisplayObject> sprite, b2FixtureDef* fixDef, b2BodyDef* bodyDef)
    : WorldObject(std::move(sprite)), _fixDef(fixDef), _bodyDef(bodyDef), _serial(++nextSerial) {}

Body::~Body() = default;

void Body::make(b2World* world) {
  // Box2D copies the definitions on creation, so both back pointers must be set before the calls
  // below.
  _fixDef->userData.pointer = reinterpret_cast<std::uintptr_t>(this);
  _bodyDef->userData.pointer = reinterpret_cast<std::uintptr_t>(this);
  _obj = world->CreateBody(_bodyDef);
  _obj->CreateFixture(_fixDef);
  WorldObject::make(world);
}

void Body::destroy() {
  if (isDestroyed() || _gone) return;
  // Set before the base teardown, so a nested call returns at once, and x and y answer from the
  // saved position. BallWorld::onCheckedBallDestroyed reads y from a ball being destroyed.
  _gone = true;
  if (_obj && _world) {
    _lastPosition = _obj->GetPosition();
    _world->DestroyBody(_obj);
  }
  _obj = nullptr;
  WorldObject::destroy();
}

void Body::impulse(double angle, double speed) {
  if (!_obj) return;
  // Replaces the velocity instead of adding to it. Angle -pi/2 at speed 40 gives about (0, -40),
  // straight up.
  _obj->SetLinearVelocity(
      b2Vec2(static_cast<float>(std::cos(angle) * speed), static_cast<float>(std::sin(angle) * speed)));
}

b2Vec2 Body::findClosestPoint(const Body& other) const {
  b2DistanceInput input;
  input.proxyA.Set(fixture()->GetShape(), 0);
  input.proxyB.Set(other.fixture()->GetShape(), 0);
  input.transformA = _obj->GetTransform();
  input.transformB = other._obj->GetTransform();
  // Without radii a circle counts as its centre point, so for a round body the result is its
  // centre, not its rim.
  input.useRadii = false;
  b2SimplexCache cache;
  // b2Distance reads the cache as a starting guess, so the count has to be zero for a first call.
  cache.count = 0;
  b2DistanceOutput output;
  b2Distance(&output, &cache, &input);
  return output.pointB;
}

void Body::setFilter(std::uint16_t category, std::uint16_t mask) {
  if (_obj) {
    b2Fixture* f = fixture();
    b2Filter filter = f->GetFilterData();
    filter.categoryBits = category;
    filter.maskBits = mask;
    f->SetFilterData(filter);
  } else {
    _fixDef->filter.categoryBits = category;
    _fixDef->filter.maskBits = mask;
  }
}

// Changes the definition only, so it has to be called before make to have an effect.
void Body::makeInvisible() { _fixDef->filter.categoryBits = 0; }

bool Body::jointExists(const Body& other) const { return getJointCountWith(other) > 0; }

std::uint32_t Body::getJointCountWith(const Body& other) const {
  if (!_obj || !other._obj) return 0;
  std::uint32_t n = 0;
  for (const b2JointEdge* e = _obj->GetJointList(); e; e = e->next) {
    b2Joint* j = e->joint;
    if (j->GetBodyA() == other._obj || j->GetBodyB() == other._obj) ++n;
  }
  return n;
}

// The pivot is the other body's centre of mass.
b2Joint* Body::jointRevolute(const Body& other) { return jointRevolute(other, other._obj->GetWorldCenter()); }

b2Joint* Body::jointRevolute(const Body& other, const b2Vec2& anchor) {
  b2RevoluteJointDef def;
  def.Initialize(_obj, other._obj, anchor);
  def.collideConnected = false;
  return _world->CreateJoint(&def);
}

b2Joint* Body::jointDistance(const Body& other, double dampingRatio, double frequency) {
  const b2Vec2 a = _obj->GetPosition();
  const b2Vec2 b = other._obj->GetPosition();
  // makeSpring takes the frequency first and the ratio second, the reverse of this method's order.
  return makeSpring(other, a, b, (b - a).Length(), frequency, dampingRatio, false);
}

b2Joint* Body::makeSpring(const Body& other, const b2Vec2& anchorThis, const b2Vec2& anchorOther,
                          double restLength, double frequency, double dampingRatio, bool collideConnected) {
  b2DistanceJointDef def;
  def.bodyA = _obj;
  def.bodyB = other._obj;
  def.localAnchorA = _obj->GetLocalPoint(anchorThis);
  def.localAnchorB = other._obj->GetLocalPoint(anchorOther);
  def.length = static_cast<float>(restLength);
  // Box2D applies the spring only while the minimum length is below the maximum, so the wide range
  // keeps the joint soft.
  def.minLength = 0.0f;
  def.maxLength = SPRING_MAX_LENGTH;
  def.collideConnected = collideConnected;
  b2LinearStiffness(def.stiffness, def.damping, static_cast<float>(frequency),
                    static_cast<float>(dampingRatio), _obj, other._obj);
  def.userData.pointer = packSpring(frequency, dampingRatio);
  return _world->CreateJoint(&def);
}

void Body::retuneSpring(b2Joint* joint) {
  // Joints with no packed values are left alone. A spring of frequency 0 and ratio 0 also packs to
  // 0, but it has nothing to tune.
  if (joint->GetType() != e_distanceJoint || joint->GetUserData().pointer == 0) return;
  float frequency = 0, ratio = 0;
  unpackSpring(joint->GetUserData().pointer, frequency, ratio);
  float stiffness = 0, damping = 0;
  b2LinearStiffness(stiffness, damping, frequency, ratio, joint->GetBodyA(), joint->GetBodyB());
  auto* spring = static_cast<b2DistanceJoint*>(joint);
  spring->SetStiffness(stiffness);
  spring->SetDamping(damping);
}

void Body::setBodyType(b2BodyType type) {
  if (!_obj || _obj->GetType() == type) return;
  _obj->SetType(type);
  // Stiffness and damping are worked out from the masses of both bodies, and SetType changes the
  // mass. Without this pass a spring would keep values meant for the old type.
  for (b2JointEdge* e = _obj->GetJointList(); e; e = e->next) retuneSpring(e->joint);
}

void Body::deleteAllJoints() {
  if (!_obj) return;
  b2JointEdge* e = _obj->GetJointList();
  while (e) {
    // Destroying the joint frees its edge too, so the next one must be read first.
    b2JointEdge* next = e->next;
    _world->DestroyJoint(e->joint);
    e = next;
  }
}

double Body::x() const {
  // The live body answers first, then the position saved by destroy, and before make the base
  // class.
  if (_obj) return _obj->GetPosition().x * pixels_pm;
  if (_gone) return _lastPosition.x * pixels_pm;
  return WorldObject::x();
}

double Body::y() const {
  if (_obj) return _obj->GetPosition().y * pixels_pm;
  if (_gone) return _lastPosition.y * pixels_pm;
  return WorldObject::y();
}
