#pragma once
// The body of one ball: glues to the cluster by springs, joins colour groups that break once they
// reach the match size, comes loose and falls when nothing holds it up, freezes and thaws.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/Circle.hpp"

class BallView;
class Ball;

// What the contact rules saw of the ball at the moment of the touch.
struct ContactFacts {
  b2Vec2 centre;
  b2Vec2 velocity;
};

// A reference to a ball in a shared list: the serial tells balls apart for good, the weak
// reference lets a list outlive the balls it names.
struct BallRef {
  std::uint64_t serial;
  std::weak_ptr<Ball> ball;
};
using ColorGroup = std::vector<BallRef>;

class Ball : public Circle {
 public:
  static constexpr double FRESH_TIME = 1;
  static constexpr double BREAK_DELAY = 0.14;
  static constexpr double GLUE_NEAR_RADII = 2.25;
  static constexpr double REMOVE_DELAY = 1.5;
  static constexpr double STOP_SPEED_SQ = 0.001;
  static constexpr double STOP_TIME = 0.12;
  static constexpr double MOVE_SPEED_SQ = 0.02;
  static constexpr double TEMPERATURE_RATE = 0.04;

  static std::uint32_t ballsMatch;
  static std::uint32_t ballsDestroyed;
  static std::uint32_t removedColor;
  static void setBallsMatch(std::uint32_t match);

  Ball(std::shared_ptr<BallView> view, double temperature);
  ~Ball() override;

  void make(b2World* world) override;
  void update(double dt) override;
  void destroy() override;

  // Glues this ball to a ball, glue point or rope end. The point anchors a joint on a glue
  // point; facts, when given, are what the contact saw of this ball at the touch.
  void glueTo(Body* body, std::optional<b2Vec2> point = std::nullopt, const ContactFacts* facts = nullptr);
  void unglue();
  void updateTemperature(double target);
  void initTemperature(double t);

  bool isBelowLine() const;
  void setBelowLine(bool below);
  bool isGlued() const { return glued; }
  bool isFrozen() const { return frozen; }
  bool isFresh() const { return sinceGluedTimer < FRESH_TIME; }
  bool isFalling() const { return falling; }
  bool isStopped() const { return stopped; }
  double temperature() const { return _temperature; }
  const std::shared_ptr<BallView>& view() const { return _view; }
  const std::shared_ptr<ColorGroup>& group() const { return colorGroup; }
  const std::vector<BallRef>& neighbourList() const { return neighbours; }
  std::optional<double> breakTimer() const { return unglueTimer; }
  std::optional<double> removalTimer() const { return removingTimer; }
  double gluedTime() const { return sinceGluedTimer; }

 private:
  // What every frame's update reads, together at the front of the ball.
  bool glued = false;
  bool frozen;
  bool stopped = true;
  bool falling = false;
  // Whether the body is made and not yet destroyed: the quiet path reads this, not the body.
  bool hasBody = false;

  double sinceGluedTimer = 0;
  std::optional<double> removingTimer;
  std::optional<double> unglueTimer;
  double stopTimer = 0;

 public:
  std::uint32_t color;

  rt::Signal<Ball*, Body*> attached;
  rt::Signal<Ball*> unglued;
  rt::Signal<Ball*> unfreezed;
  rt::Signal<std::string, std::uint32_t> groupUnglued;

 private:
  // A ball at rest with no timer running and no removal mark to take. If it is also frozen, or
  // its body sleeps or is not dynamic, its update only counts its glued time.
  bool isQuiet() const {
    return stopped && !removingTimer && !unglueTimer && !(removedColor > 1 && removedColor == color);
  }
  // Everything else of a frame: motion, the stop and move judgement, marks and timers. Kept out
  // of line so that the quiet path stays a few instructions.
  [[gnu::noinline]] void updateActive(double dt);
  void glueIfNear(double distance);
  void unglueColorGroup();
  void checkConnections();
  void freeze();
  void unfreeze(bool instant);
  void removecolorHit(Body* body);
  void mergeColorGroups(Ball& other);
  void addNeighbours(Ball& other);
  std::shared_ptr<Ball> self();
  BallRef ref() { return BallRef{serial(), self()}; }

  static b2AABB queryBox;

  std::shared_ptr<BallView> _view;
  double _temperature;
  std::shared_ptr<ColorGroup> colorGroup;
  std::vector<BallRef> neighbours;
};
