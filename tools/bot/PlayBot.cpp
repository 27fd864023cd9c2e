/*
 * Plays a level the way a person would, by moving and clicking a pointer on the host's stage.
 * After a first survey, play repeats one cycle: wait for a loaded ball, ask the planner for a
 * shot, perhaps swap in a booster, fire, and let the board settle. Time advances only through
 * frame, which steps the host and then the game. The `shots` counter is raised by the launcher's
 * own signal, and fire relies on it to learn whether a click really launched a ball.
 */
#include "PlayBot.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <sstream>

#include "board/Ball.hpp"
#include "board/BallType.hpp"
#include "board/BallView.hpp"
#include "board/BallWorld.hpp"
#include "core/Stats.hpp"
#include "frontend/BuyBallsPopup.hpp"
#include "frontend/RadioToggleButton.hpp"
#include "glue/iosAd.hpp"
#include "platform/anim/Anim.hpp"
#include "platform/host/HeadlessHost.hpp"
#include "play/Cannon.hpp"
#include "play/GameState.hpp"

namespace {
constexpr double FRAME = 1.0 / GameState::FRAME_RATE;
// Glued balls still swinging faster than this (metres per second, squared) keep the board busy.
constexpr double SWING_SQ = 0.3;
// How long the bot waits at most for a swinging cluster to come to rest after a shot.
constexpr double MAX_SETTLE = 4;

// The hit test may return a nested child, so the parents are climbed until the ancestor turns up;
// a null target gives false.
bool isWithin(const std::shared_ptr<rt::DisplayObject>& target, const rt::DisplayObject* ancestor) {
  for (auto o = target; o; o = o->parent())
    if (o.get() == ancestor) return true;
  return false;
}
}  // namespace

// `planner` and `hand` read `options`, so the class must declare it before them: members are
// initialised in declaration order. `hand` has its own seed, so the aim errors repeat from run to
// run.
PlayBot::PlayBot(rt::HeadlessHost& h, GameState& g, std::shared_ptr<Stats> s, BotOptions o)
    : host(h),
      game(g),
      stats(std::move(s)),
      options(std::move(o)),
      planner(options.seed, 1.0, options.aimError),
      hand(options.seed * 7919u + 1) {
  game.launcher().fired.add([this] { ++shots; });
}

void PlayBot::say(const std::string& line) const {
  if (options.log) options.log(line);
}

void PlayBot::frame() {
  host.frame();
  game.Update(FRAME);
}

b2Vec2 PlayBot::launchPoint() const {
  auto scene = game.sceneClip();
  auto cannon = scene->getChildByName("cannon");
  auto level = scene->getChildByName("level");
  const double x = cannon ? cannon->x() : 292;
  // The board's coordinates start at the level clip and are unscaled vertically. With the fallback
  // 765, a level at y 65 and a scale of 1, the result is 700.
  const double y = (cannon ? cannon->y() : 765) - (level ? level->y() : 0);
  return b2Vec2(static_cast<float>(x), static_cast<float>(y / iosAd::scaleYY));
}

double PlayBot::launchSpeed() const {
  const b2World* physics = game.world().physics();
  const bool upsideDown = physics && physics->GetGravity().y < 0;
  return BallWorld::SHOT_SPEED * (upsideDown ? 0.7 : 1.0);
}

// Falling balls do not keep the board busy, but flying ones, running break or removal timers and
// pending line checks do.
bool PlayBot::boardAtRest() const {
  for (const auto& ball : game.world().balls()) {
    if (!ball->_obj) continue;
    if (!ball->isGlued() && !ball->isFalling()) return false;  // still flying
    if (ball->isGlued() && (ball->breakTimer() || ball->removalTimer())) return false;
  }
  return game.world().pendingBelowLineChecks() == 0;
}

// Returns at once when the level has a result. Otherwise it waits for the reload, for boardAtRest
// and for at least 0.9 seconds. Swinging delays it only up to MAX_SETTLE, while a ball still
// flying or breaking can hold it for the full 30 seconds.
void PlayBot::settle() {
  double waited = 0;
  // The shot flies, sticks, breaks and brings balls down; the launcher reloads meanwhile.
  while (waited < 30) {
    frame();
    waited += FRAME;
    if (game.levelResult()) return;
    if (waited < Cannon::RELOAD_TIME + FRAME) continue;
    if (!boardAtRest()) continue;
    bool swinging = false;
    for (const auto& ball : game.world().balls())
      if (ball->_obj && ball->isGlued() && ball->_obj->GetType() == b2_dynamicBody &&
          ball->_obj->GetLinearVelocity().LengthSquared() > SWING_SQ)
        swinging = true;
    if (swinging && waited < MAX_SETTLE) continue;
    // One logic tick more, so that a ball left below the line is seen.
    if (waited < 0.9) continue;
    return;
  }
}

bool PlayBot::fire(int degrees) {
  auto scene = game.sceneClip();
  auto cannon = scene->getChildByName("cannon");
  auto clickArea = scene->getChildByName("clickMc");
  if (!cannon || !clickArea) return false;
  // The launcher turns to the pointer: its turn r (degrees clockwise from straight up) gives
  // the shot direction r - 90, cut to whole degrees toward zero; aim half a degree inside.
  const double turn = (degrees + 90) - 0.5;
  // Straight up is -90: the turn becomes -0.5, the launcher computes -90.5, and cutting toward
  // zero gives -90 again. Aiming at the exact degree would leave rounding to choose between two
  // neighbours.
  const double rad = turn * std::numbers::pi / 180;
  const auto stage = host.stage();
  // Points along one ray give the same direction, so the first one that hits the aiming area will
  // do, even if something covers the nearer ones.
  for (double reach = 200; reach <= 600; reach += 50) {
    const double x = cannon->x() + reach * std::sin(rad);
    const double y = cannon->y() - reach * std::cos(rad);
    if (!isWithin(stage->hitTarget(x, y), clickArea.get())) continue;
    const std::uint32_t before = shots;
    host.move(x, y);
    host.press();
    host.release();
    // A click the launcher ignored leaves the counter as it was, and the caller sees a misfire.
    return shots > before;
  }
  say("no point of the aiming area lies in that direction");
  return false;
}

bool PlayBot::useBooster(std::uint32_t kind) {
  const std::size_t index = kind == BallType::ANYBALL ? 0 : 1;
  auto button = game.bonusButton(index);
  if (!button || !button->enabled() || !game.loadedBall()) return false;
  const auto b = button->getBounds(host.stage().get());
  host.click(b.x + b.width / 2, b.y + b.height / 2);
  // The click alone proves nothing; success means that the loaded ball now has the booster's
  // colour.
  return game.loadedBall() && game.loadedBall()->color() == kind;
}

void PlayBot::declineOffer() {
  auto popup = game.buyBallsPopup();
  if (!popup) return;
  auto close = popup->closeButton();
  if (!close) return;
  const auto b = close->getBounds(host.stage().get());
  host.click(b.x + b.width / 2, b.y + b.height / 2);
  // Remembered for the whole run: play uses it to tell a defeat by lack of balls from one by the
  // line.
  declined = true;
}

BotReport PlayBot::play() {
  BotReport report;
  report.level = options.level;
  report.ballCount = game.launcher().balls();
  report.goldScore = stats->levelGoldScore(options.level);
  if (options.boosters > 0) {
    stats->anyballBonusNum = options.boosters;
    stats->removecolorBonusNum = options.boosters;
    game.updateAnyballTxt();
    game.updateRemovecolorTxt();
  }

  double elapsed = 0;
  // Counts the time of frames run directly by play; settle runs its own frames and is timed
  // separately below.
  auto advance = [&] {
    frame();
    elapsed += FRAME;
  };
  // The first ball slides in and the launcher gets ready.
  for (int i = 0; i < 25; ++i) advance();

  // Done once, before the first shot, while the board is still complete.
  planner.survey(game.world(), launchPoint(), launchSpeed());
  say(options.level + ": " + std::to_string(planner.shieldedBalls().size()) + " balls behind walls");
  int misfires = 0;
  while (!game.levelResult() && elapsed < options.timeLimit) {
    if (game.buyBallsPopup()) {
      declineOffer();
      advance();
      continue;
    }
    auto view = game.loadedBall();
    if (!view || !game.launcher().isLoaded()) {
      advance();
      continue;
    }
    const std::uint32_t color = view->color();
    const b2Vec2 start = launchPoint();
    const double bottom = game.world().bottomLine();
    ShotPlan best = planner.plan(game.world(), color, start, launchSpeed(), bottom);

    // A plain shot that would do nothing much: a booster, if the player owns one, may do better.
    if (!best.outcome.breaks && options.boosters > 0) {
      // The colour wipe is tried first and must remove at least 6 balls, ANYBALL at least 4.
      // useBooster stands last in the condition because it clicks: the booster is spent only when
      // the trial plan is good enough, and the plain plan stays if the swap fails.
      for (std::uint32_t kind : {BallType::REMOVECOLOR, BallType::ANYBALL}) {
        const std::uint32_t owned =
            kind == BallType::ANYBALL ? stats->anyballBonusNum : stats->removecolorBonusNum;
        if (owned == 0) continue;
        ShotPlanner trial(options.seed, 0);
        ShotPlan boosted = trial.plan(game.world(), kind, start, launchSpeed(), bottom);
        const int worth = kind == BallType::REMOVECOLOR ? 6 : 4;
        if (boosted.outcome.breaks && boosted.outcome.removed >= worth && useBooster(kind)) {
          ++boostersUsed;
          best = boosted;
          break;
        }
      }
    }

    if (options.aimError > 0) {
      // The error is added after planning, so the logged score and outcome belong to the intended
      // shot. With an error of 3, a plan of -60 is fired somewhere from -63 to -57.
      std::uniform_int_distribution<int> off(-options.aimError, options.aimError);
      best.degrees = std::clamp(best.degrees + off(hand), ShotPlanner::LEFTMOST, ShotPlanner::RIGHTMOST);
    }
    const std::uint32_t left = game.launcher().balls();
    // Rewards can raise the count again, so the lowest value before any shot is kept, not the last
    // one.
    lowest = shots == 0 ? left : std::min(lowest, left);
    if (!fire(best.degrees)) {
      advance();
      // Only failures in a row count, as a successful shot resets the number; the 201st ends the
      // game loop.
      if (++misfires > 200) break;
      continue;
    }
    misfires = 0;
    {
      std::ostringstream line;
      line << options.level << " shot " << shots << " colour " << std::hex << color << std::dec << " at "
           << best.degrees << " score " << best.score << (best.outcome.breaks ? " breaks " : " stays ")
           << best.outcome.removed << " fallen " << best.outcome.fallen << " bounces " << best.trace.bounces
           << " rest " << best.trace.rest.x << "," << best.trace.rest.y << " group " << best.outcome.groupSize
           << " balls " << left;
      say(line.str());
    }
    const double before = rt::Anim::clock().now();
    settle();
    // The animation clock runs in milliseconds, `elapsed` in seconds.
    elapsed += (rt::Anim::clock().now() - before) / 1000.0;
  }
  // Let the result settle in (a defeat is judged a third of a second after the ball sank).
  for (int i = 0; i < 20 && !game.levelResult(); ++i) {
    if (game.buyBallsPopup()) declineOffer();
    advance();
  }

  if (options.log && !(game.levelResult() && game.levelResult()->victory)) {
    // Built without a shielded set, since the log prints only colours, places and joints.
    const BoardModel model(game.world());
    for (const auto& node : model.nodes()) {
      std::ostringstream line;
      line << "left on the board: colour " << std::hex << node.color << std::dec << " at " << node.position.x
           << ", " << node.position.y << (node.glue ? " glued" : "") << (node.rope ? " on a rope" : "")
           << (node.ball->isFrozen() ? " frozen" : "") << " links " << node.links.size();
      say(line.str());
    }
  }
  report.shots = shots;
  report.boostersUsed = boostersUsed;
  report.starsPicked = game.starsPicked();
  const auto& result = game.levelResult();
  if (result && result->victory) {
    report.won = true;
    report.ballsLeft = stats->scoreFor(options.level);
    report.gold = report.ballsLeft >= report.goldScore;
    // A start of 30 that dipped to 6 before a shot gives 30 + 1 - 6 = 25: the 24 balls the count
    // had dropped by, plus that shot. The inner min keeps the unsigned subtraction from wrapping
    // when rewards held the count above the start.
    report.ballsNeeded = report.ballCount + 1 - std::min(lowest, report.ballCount);
  } else if (result) {
    report.reason = declined ? "out of balls" : "below the line";
  } else {
    // Covers each end without a result, so the misfire limit is reported as "time" too.
    report.reason = "time";
  }
  return report;
}
