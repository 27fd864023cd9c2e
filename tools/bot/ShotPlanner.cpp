#include "ShotPlanner.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "board/Ball.hpp"
#include "board/BallType.hpp"
#include "board/BallWorld.hpp"

ShotPlanner::ShotPlanner(std::uint32_t seed, double j, int s) : random(seed), jitter(j), spread(s) {}

double ShotPlanner::score(const ShotOutcome& outcome, const ShotTrace& trace, const BoardModel& model,
                          std::uint32_t color, double bottomLine) {
  if (!trace.stuck) return -30;  // the ball is spent for nothing
  double s = 0;
  if (outcome.breaks) {
    s = 100 + 10.0 * outcome.removed + 6.0 * outcome.fallen + 8.0 * outcome.reward +
        15.0 * outcome.shieldedRemoved - 30.0 * outcome.stranded;
  } else if (color == BallType::REMOVECOLOR) {
    s = -30;
  } else {
    // The ball stays: better in a group of its own colour, better high up, never near the line.
    s = outcome.groupSize >= 2 ? 15 : -5;
    if (outcome.joinsShielded) s += 10;
    const double depth = trace.rest.y / bottomLine;
    s -= 25 * depth * depth;
    if (trace.rest.y + model.radius() > bottomLine - 30) s -= 500;
  }
  // A shot that rests low is a risk even when it breaks something: thawed clusters sag.
  if (trace.rest.y + model.radius() > bottomLine - 10 && !outcome.breaks) s -= 500;
  // Fewer bounces are surer; a booster box moves when hit, and the shot with it.
  s -= 0.5 * trace.bounces + 10.0 * trace.boxHits;
  return s;
}

void ShotPlanner::survey(const BallWorld& world, b2Vec2 start, double speed) {
  shielded.clear();
  const ShotTracer walls(world, false);
  std::vector<std::vector<b2Vec2>> paths;
  for (int degrees = LEFTMOST; degrees <= RIGHTMOST; ++degrees) {
    ShotTrace t = walls.trace(start, degrees * std::numbers::pi / 180, speed, 0xFFFFFF);
    t.path.insert(t.path.begin(), start);
    paths.push_back(std::move(t.path));
  }
  const double touch = 2 * walls.ballRadius() * WorldObject::pixels_pm + 2;
  for (const auto& ball : world.balls()) {
    const b2Vec2 c(static_cast<float>(ball->x()), static_cast<float>(ball->y()));
    bool reached = false;
    for (const auto& path : paths) {
      for (std::size_t i = 1; i < path.size() && !reached; ++i) {
        const b2Vec2 a = path[i - 1], d = path[i] - path[i - 1];
        const float len2 = d.LengthSquared();
        const float t = len2 > 0 ? std::clamp(b2Dot(c - a, d) / len2, 0.0f, 1.0f) : 0.0f;
        reached = (a + t * d - c).Length() < touch;
      }
      if (reached) break;
    }
    if (!reached) shielded.insert(ball.get());
  }
}

ShotPlan ShotPlanner::plan(const BallWorld& world, std::uint32_t color, b2Vec2 start, double speed,
                           double bottomLine) {
  const ShotTracer tracer(world);
  const BoardModel model(world, &shielded);
  _candidates.clear();
  std::uniform_real_distribution<double> noise(0, jitter > 0 ? jitter : 1e-9);
  std::vector<double> raw;
  for (int degrees = LEFTMOST; degrees <= RIGHTMOST; ++degrees) {
    ShotPlan p;
    p.degrees = degrees;
    p.trace = tracer.trace(start, degrees * std::numbers::pi / 180, speed, color);
    if (p.trace.stuck) p.outcome = model.outcome(color, p.trace.rest, p.trace.touched);
    p.score = score(p.outcome, p.trace, model, color, bottomLine);
    raw.push_back(p.score);
    _candidates.push_back(std::move(p));
  }
  // A shot whose neighbours do the same is surer: the board moves a little between the look and
  // the shot.
  const std::size_t n = _candidates.size();
  std::size_t best = 0;
  double bestScore = -1e18;
  for (std::size_t i = 0; i < n; ++i) {
    double s = 0;
    if (spread > 0) {
      // An unsteady hand lands anywhere within the spread: what the shot is worth on average.
      double sum = 0;
      for (int d = -spread; d <= spread; ++d)
        sum += raw[static_cast<std::size_t>(
            std::clamp<long>(static_cast<long>(i) + d, 0, static_cast<long>(n) - 1))];
      s = sum / (2 * spread + 1);
    } else {
      const double left = raw[i > 0 ? i - 1 : i];
      const double right = raw[i + 1 < n ? i + 1 : i];
      s = raw[i] + 0.3 * std::min(left, right);
    }
    s += jitter > 0 ? noise(random) : 0;
    if (s > bestScore) {
      bestScore = s;
      best = i;
    }
  }
  return _candidates[best];
}
