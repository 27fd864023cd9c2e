#pragma once
// The harness's --level start: one play screen for a level of the shipped levels document, run
// by the headless host's frames as the game's own loop would run it, on a fresh progress record
// or on the one in a given folder.
// With --log it reports the shots, rewards, offers, panels and the result record.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "core/StateResult.hpp"
#include "platform/display/Sprite.hpp"

class GameState;
class Levels;
class Stats;
namespace rt {
class Event;
class HeadlessHost;
}  // namespace rt

class LevelRunner : public rt::Sprite {
 public:
  // Adds a runner with the level's play screen to the host's stage; false with `error` set when
  // the level or its layout is unknown, or the progress folder cannot be made. The progress is
  // read from and saved to `progress` (made when missing, kept afterwards); when that is empty,
  // to a scratch folder removed with the runner.
  static bool start(rt::HeadlessHost& host, const std::string& level, std::string& error,
                    const std::filesystem::path& progress = {});

  LevelRunner() = default;
  ~LevelRunner() override;

  const std::shared_ptr<GameState>& game() const { return _game; }
  // The record the play screen handed back, once it has.
  const std::optional<StateResult>& result() const { return _result; }
  // Where the run's progress record lives (a scratch folder is removed with the runner).
  const std::filesystem::path& progressFolder() const { return progressDir; }
  const std::shared_ptr<Stats>& progress() const { return stats; }
  const std::shared_ptr<Levels>& levelsDocument() const { return levels; }
  // The runner on the host's stage, if a --level start made one.
  static std::shared_ptr<LevelRunner> on(rt::HeadlessHost& host);

 private:
  bool begin(rt::HeadlessHost& host, const std::string& level, const std::filesystem::path& progress,
             std::string& error);
  void onEnterFrame(rt::Event& e);
  void watch();
  void describeStart();

  std::filesystem::path progressDir;
  bool scratchProgress = false;
  std::shared_ptr<Levels> levels;
  std::shared_ptr<Stats> stats;
  std::shared_ptr<GameState> _game;
  bool done = false;
  bool exited = false;
  int shots = 0;
  std::string lastPanel;
  bool offerOpen = false;
  // The board as last logged: balls glued, of them frozen, and balls falling.
  struct Census {
    std::size_t glued = 0, frozen = 0, falling = 0;
  };
  Census census;
  void logCensus();
  bool ended = false;
  std::optional<StateResult> _result;
};
