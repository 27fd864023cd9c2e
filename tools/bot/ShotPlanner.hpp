#pragma once
// Chooses where to shoot: follows the shot at every whole degree the launcher can point at
// (straight shots and banks off the walls alike), foretells what each would do to the cluster and
// scores it. Breaking groups comes first, then bringing down what hangs from them, picking stars,
// building groups of the shot's colour high up; a shot that would leave a ball low near the
// bottom line is avoided.
#include <box2d/box2d.h>

#include <cstdint>
#include <random>
#include <set>
#include <vector>

#include "BoardModel.hpp"
#include "ShotTracer.hpp"

class BallWorld;

struct ShotPlan {
  int degrees = -90;  // the launcher's shot direction: -90 straight up, -143 to -37
  double score = 0;
  ShotOutcome outcome;
  ShotTrace trace;
};

class ShotPlanner {
 public:
  static constexpr int LEFTMOST = -143;
  static constexpr int RIGHTMOST = -37;

  // `jitter` adds up to that much seeded noise to every score, so that equal choices are taken in
  // a repeatable but seed-dependent order. With a `spread` of whole degrees (an unsteady hand)
  // a direction is worth the average of the directions the shot may take.
  explicit ShotPlanner(std::uint32_t seed = 1, double jitter = 1.0, int spread = 0);

  // The best shot of `color` from `start` (layout pixels) at `speed` (metres per second) on the
  // board as it stands, with the danger line at `bottomLine` (layout pixels).
  ShotPlan plan(const BallWorld& world, std::uint32_t color, b2Vec2 start, double speed, double bottomLine);

  // Finds the balls that no shot from `start` can fly to past the walls and glue alone, however
  // the cluster is cleared; the planner then values them above the rest.
  void survey(const BallWorld& world, b2Vec2 start, double speed);
  const std::set<const Ball*>& shieldedBalls() const { return shielded; }

  // Every candidate of the last plan, one per degree from LEFTMOST to RIGHTMOST.
  const std::vector<ShotPlan>& candidates() const { return _candidates; }

  // The score of one foretold shot (without noise).
  static double score(const ShotOutcome& outcome, const ShotTrace& trace, const BoardModel& model,
                      std::uint32_t color, double bottomLine);

 private:
  std::mt19937 random;
  double jitter;
  int spread;
  std::vector<ShotPlan> _candidates;
  std::set<const Ball*> shielded;
};
