#pragma once
// Follows one shot through a still copy of the board: every body the shot can touch is copied
// into a scratch physics world as a static body, and a ball of the shot's size, speed, damping
// and gravity is stepped exactly as the board steps it, bouncing off walls and boxes, until it
// touches something that would hold it (a ball or a glue point) or leaves the field.
#include <box2d/box2d.h>

#include <cstdint>
#include <memory>
#include <vector>

class Body;
class BallWorld;

struct ShotTrace {
  // The shot touched something that holds it.
  bool stuck = false;
  // Where the shot's centre was at the end of the step that stuck it, layout pixels.
  b2Vec2 rest{0, 0};
  // The board objects it touched in that step (balls and glue points), in contact order.
  std::vector<Body*> touched;
  // Walls and boxes it bounced off on the way, and of those the booster boxes: a box is knocked
  // about by the shot, so what comes after it is less sure.
  int bounces = 0;
  int boxHits = 0;
  // Seconds of flight.
  double seconds = 0;
  // The path, one point per physics step, layout pixels.
  std::vector<b2Vec2> path;
};

class ShotTracer {
 public:
  // Copies the board as it stands now; without its balls when `withBalls` is false (to see what
  // the walls alone let through). The copy does not follow later changes.
  explicit ShotTracer(const BallWorld& world, bool withBalls = true);
  ~ShotTracer();
  ShotTracer(const ShotTracer&) = delete;
  ShotTracer& operator=(const ShotTracer&) = delete;

  // Follows a shot of `color` from `start` (layout pixels) along `angle` (radians, -pi/2 straight
  // up) at `speed` metres per second, for at most `maxSeconds`. A removecolor shot is held only by
  // a coloured ball; every other shot by any ball or glue point.
  ShotTrace trace(b2Vec2 start, double angle, double speed, std::uint32_t color, double maxSeconds = 3) const;

  // The radius of the board's balls, metres (the first ball's).
  double ballRadius() const { return radius; }

 private:
  class Contacts;
  std::unique_ptr<b2World> scratch;
  std::unique_ptr<Contacts> contacts;
  double radius = 16.0 / 30;
  double bottom = 853;
};
