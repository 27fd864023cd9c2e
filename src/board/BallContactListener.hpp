#pragma once
// The board's begin-contact rules: a ball that touches a ball or a glue point glues to it, a ball
// that knocks against a wall makes a knock sound. The engine forbids joint and type changes inside
// its step, so a touch is only written down while the engine steps (the two board objects, the
// contact point, where the balls were and how fast they went), and the rules run on those records
// right after the step, in the engine's order, each to its end.
#include <box2d/box2d.h>

#include <cstdint>
#include <memory>
#include <vector>

class Body;
class Ball;
class WorldObject;

class BallContactListener : public b2ContactListener {
 public:
  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;

  // The world tells the listener when its step begins and ends.
  void setStepping(bool stepping) { _stepping = stepping; }
  // Runs the rules on the touches recorded during the last step.
  void runRules();
  std::size_t pendingTouches() const { return _records.size(); }

  // Volume of the knock of a ball against a wall at the given speed (m/s).
  static double knockVolume(double speed);

  static b2WorldManifold worldManifold;

 private:
  struct Record {
    Body* a;
    Body* b;
    b2Vec2 point;
    bool hasPoint;
    b2Vec2 centreA, velocityA, centreB, velocityB;
  };
  // A pair whose contact the engine dropped outside a step (a body changed type): it will be
  // reported again though the two never parted. The note lasts while the two still touch.
  struct Parted {
    std::uint64_t lo, hi;
    std::weak_ptr<WorldObject> a, b;
  };

  void apply(const Record& r);

 public:
  // The board's order for two balls that touch: whose glueTo runs, with the other as partner.
  static bool goesFirst(const Ball& x, const b2Vec2& vx, const Ball& y, const b2Vec2& vy);
  std::size_t partedPairs() const { return _parted.size(); }

 private:
  std::vector<Record> _records;
  std::vector<Record> _running;
  std::vector<Parted> _parted;
  bool _stepping = false;
  bool _inRules = false;
};
