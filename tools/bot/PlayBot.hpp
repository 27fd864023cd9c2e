#pragma once
// A player for one level of the real play screen on the headless host. Each turn it reads the
// loaded ball's colour and the board, lets the planner choose a direction, aims and fires through
// the pointer as a player does (moves over the aiming area, presses, releases), and waits for the
// shot to settle. It ends when the level is won or lost: a ball below the line, or the launcher
// empty (the offer of more balls is declined).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ShotPlanner.hpp"

class GameState;
class Stats;
namespace rt {
class HeadlessHost;
}

struct BotOptions {
  std::string level = "l1";
  // Seed of the game's random source and of the bot's choice between equal shots.
  std::uint32_t seed = 1;
  // The colour pool's seed instead of the level's own `set`.
  std::optional<std::uint32_t> colorSet;
  // The launcher's ball count instead of the level's own `count`.
  std::optional<std::uint32_t> ballCount;
  // Added to the colour pool's seed (the level's own, or colorSet): another deal of colours.
  std::uint32_t setOffset = 0;
  // Boosters of each kind the player owns at the start; the bot spends them when a plain shot
  // would do little.
  std::uint32_t boosters = 0;
  // The aim is off by up to this many whole degrees either way (seeded), as a player's hand is.
  int aimError = 0;
  // Virtual seconds after which the run is given up.
  double timeLimit = 1800;
  // The screen the game is shown on, in pixels, and every how many frames one drawn by its
  // changes is checked against a whole redraw (FrameCheck, 0: never; none: FROSTPOP_CHECK_FRAMES).
  // With checks on every frame is drawn; neither changes how the bot plays.
  int screenWidth = 584;
  int screenHeight = 853;
  std::optional<int> checkFrames;
  // Called after every shot with a line about it.
  std::function<void(const std::string&)> log;
};

struct BotReport {
  std::string level;
  bool won = false;
  // The level's score at the win (balls left, the loaded one included); 0 on a loss.
  std::uint32_t ballsLeft = 0;
  std::uint32_t shots = 0;
  std::uint32_t ballCount = 0;
  std::uint32_t goldScore = 0;
  bool gold = false;
  std::uint32_t starsPicked = 0;
  std::uint32_t boostersUsed = 0;
  // The smallest ball count with which this very run would still have been won: the bot's
  // shots do not depend on the count, only whether the launcher runs dry. 0 on a loss.
  std::uint32_t ballsNeeded = 0;
  // How a loss came: "below the line", "out of balls", "time".
  std::string reason;
  // Frames checked against a whole redraw, and those that differed from it.
  std::uint64_t framesChecked = 0;
  std::uint64_t framesDiffering = 0;
};

class PlayBot {
 public:
  PlayBot(rt::HeadlessHost& host, GameState& game, std::shared_ptr<Stats> stats, BotOptions options);

  BotReport play();

  // One frame of the game: the host's frame, then the play screen's update.
  void frame();
  // Frames until the last shot has settled on the board (or the level has ended).
  void settle();
  // Aims at the launcher direction `degrees` (-90 straight up) and fires by pointer; false when no
  // shot left the launcher.
  bool fire(int degrees);
  // The launch point of the loaded ball, layout pixels, and its speed in metres per second.
  b2Vec2 launchPoint() const;
  double launchSpeed() const;

 private:
  bool boardAtRest() const;
  bool useBooster(std::uint32_t kind);
  void declineOffer();
  void say(const std::string& line) const;

  rt::HeadlessHost& host;
  GameState& game;
  std::shared_ptr<Stats> stats;
  BotOptions options;
  ShotPlanner planner;
  std::mt19937 hand;
  std::uint32_t shots = 0;
  std::uint32_t boostersUsed = 0;
  bool declined = false;
  // The fewest balls the launcher held just before a shot.
  std::uint32_t lowest = 0;
};
