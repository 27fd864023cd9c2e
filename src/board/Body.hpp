#pragma once
// A board object with one rigid body holding exactly one fixture, and the helpers the board needs
// on it: velocity along an angle, joints and joint queries, collision filters, closest points.
#include "board/WorldObject.hpp"

class Body : public WorldObject {
 public:
  // The definitions are not copied: they must outlive make(). A subclass fills in what is missing.
  Body(std::shared_ptr<rt::DisplayObject> sprite, b2FixtureDef* fixDef, b2BodyDef* bodyDef);
  ~Body() override;

  void make(b2World* world) override;
  void destroy() override;

  // Replaces the linear velocity with (cos angle, sin angle) * speed (metres per second).
  void impulse(double angle, double speed);
  // The point of the other body's shape nearest to this body's shape, radii not applied.
  b2Vec2 findClosestPoint(const Body& other) const;
  void setFilter(std::uint16_t category, std::uint16_t mask);
  // Category 0: the fixture will touch nothing. Before make() only.
  void makeInvisible();
  bool jointExists(const Body& other) const;
  std::uint32_t getJointCountWith(const Body& other) const;
  b2Joint* jointRevolute(const Body& other);
  b2Joint* jointRevolute(const Body& other, const b2Vec2& anchor);
  b2Joint* jointDistance(const Body& other, double dampingRatio, double frequency);
  void deleteAllJoints();

  // A spring between the two bodies: min length 0, a far max length, the given rest length,
  // and a stiffness worked out from frequency and damping ratio for the bodies' masses now.
  // The frequency and ratio stay with the joint so that the stiffness can follow later type
  // changes of either body.
  b2Joint* makeSpring(const Body& other, const b2Vec2& anchorThis, const b2Vec2& anchorOther,
                      double restLength, double frequency, double dampingRatio, bool collideConnected);
  // Switches between static and dynamic and re-tunes the springs of the body's joints.
  void setBodyType(b2BodyType type);

  double x() const override;
  double y() const override;

  // Unique for the life of the process: pairs of bodies are remembered by it.
  std::uint64_t serial() const { return _serial; }
  b2Fixture* fixture() const { return _obj ? _obj->GetFixtureList() : nullptr; }

  static Body* fromFixture(b2Fixture* fixture) {
    return fixture ? reinterpret_cast<Body*>(fixture->GetUserData().pointer) : nullptr;
  }
  static Body* fromBody(b2Body* body) {
    return body ? reinterpret_cast<Body*>(body->GetUserData().pointer) : nullptr;
  }
  // Recomputes the stiffness and damping of one spring from its stored frequency and ratio.
  static void retuneSpring(b2Joint* joint);

  // The body first: the child pass reads it every frame.
  b2Body* _obj = nullptr;
  b2FixtureDef* _fixDef;

 protected:
  b2BodyDef* _bodyDef;

 private:
  std::uint64_t _serial;
  b2Vec2 _lastPosition{0, 0};
  bool _gone = false;
};
