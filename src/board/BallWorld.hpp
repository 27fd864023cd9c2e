#pragma once
// The physics board of one level: turns the layout clip into board objects, steps the physics at
// a fixed 1/30 s, runs a logic tick three times a second (temperature, the bottom line, what has
// left the screen), launches shots and reports what happens through its signals.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "board/BallContactListener.hpp"
#include "board/WorldObject.hpp"
#include "core/Viewport.hpp"
#include "platform/anim/Timers.hpp"

namespace rt {
class MovieClip;
class Sprite;
}  // namespace rt

class Ball;
class BallView;
class Body;
class EffectsLayer;

class BallWorld : public WorldObject {
 public:
  static constexpr double SHOT_SPEED = 40;
  static constexpr double PHYSICS_STEP = 1.0 / 30;
  static constexpr double LOGIC_INTERVAL = 1.0 / 3;
  // Anything whose centre is below the design stage has left the screen.
  static constexpr double SCREEN_HEIGHT = Viewport::bounds.height;

  BallWorld(std::shared_ptr<rt::MovieClip> layout, double bottomLine, std::uint32_t match,
            double initialTemperature, double gravity, EffectsLayer* particles);
  ~BallWorld() override;

  void load();
  void update(double dt) override;
  // Launches the view loaded in the launcher along the angle (radians, -pi/2 straight up).
  std::shared_ptr<Ball> shootBall(const std::shared_ptr<BallView>& view, double angle);
  void destroy() override;

  double ballDiameter() const { return _ballDiameter; }
  double ballScale() const { return _ballScale; }
  std::uint32_t bottomLine() const { return _bottomLine; }
  b2World* physics() const { return _physics.get(); }
  const BallContactListener& listener() const { return *_listener; }
  const std::shared_ptr<rt::Sprite>& backLayer() const { return _backLayer; }
  const std::shared_ptr<rt::Sprite>& ballsLayer() const { return _ballsLayer; }
  const std::shared_ptr<rt::MovieClip>& layout() const { return _layout; }
  // The balls of the board, in child order.
  std::vector<std::shared_ptr<Ball>> balls() const;
  bool isWaitingForCombo() const { return waitingForCombo; }
  // Frame time not yet stepped, and time since the last logic tick, seconds.
  double unsteppedTime() const { return physicsTime; }
  double sinceLogicTick() const { return logicTime; }
  std::size_t pendingBelowLineChecks() const { return ballTimeouts.size(); }

  // The board temperature, -1 (cold) to 1 (warm); read at every logic tick.
  double temperature = 0;

  rt::Signal<std::uint32_t> colorballAdded;
  rt::Signal<std::uint32_t> colorballRemoved;
  rt::Signal<> messed_up;
  rt::Signal<> remove_used;
  rt::Signal<> remove_failed;
  rt::Signal<std::string> bonus;
  rt::Signal<std::string, std::uint32_t> combo;
  rt::Signal<double, double> starPicked;

 private:
  std::shared_ptr<Ball> addBall(const std::shared_ptr<BallView>& view, bool fromLayout);
  void initWorld(double gravity);
  void initTemperature();
  void step();
  void logicTick();
  void checkBelowLine(Ball& ball, double y);
  void judgeBelowLine(std::uint64_t serial);

  void removeTrail(Ball* ball, Body* other);
  void onShotDestroyed(WorldObject* ball);
  void onBallAttached(Ball* ball, Body* other);
  void onBallDetached(Ball* ball);
  void onGroupDetached(std::string kind, std::uint32_t count);
  void onPresentCollected(WorldObject* present);
  void onStarPicked(Ball* star, Body* other);
  void onRemoveFailed(WorldObject* ball);
  void onCheckedBallDestroyed(WorldObject* ball);

  // A pending below-line check: the ball is held weakly; if it is destroyed first, the glued
  // state and height it had then are kept for the judgement.
  struct BelowLineCheck {
    std::uint64_t serial;
    std::weak_ptr<Ball> ball;
    rt::TimerId timer = 0;
    bool gone = false;
    bool glued = false;
    double y = 0;
  };

  std::shared_ptr<rt::MovieClip> _layout;
  std::shared_ptr<rt::Sprite> _backLayer;
  std::shared_ptr<rt::Sprite> _ballsLayer;
  std::uint32_t _bottomLine;
  double _ballDiameter = 0;
  double _ballScale = 1;
  std::uint32_t _ballsMatch;
  double _gravity;
  EffectsLayer* particles;
  double _initialTemperature;
  bool waitingForCombo = false;
  double physicsTime = 0;
  double logicTime = 0;
  std::vector<BelowLineCheck> ballTimeouts;

  std::unique_ptr<BallContactListener> _listener;
  std::unique_ptr<b2World> _physics;
};
