#pragma once
// The root of the game: it clips and stretches the stage, runs the one frame loop, makes the
// objects every screen shares (screen change, levels, progress, platform glue), chooses each
// next screen by the screen flow and installs it, at once or through a fade through black.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/ScreenFlow.hpp"
#include "core/ScreenChange.hpp"
#include "core/StateMachine.hpp"
#include "platform/display/Sprite.hpp"

class Levels;
class Stats;
class iosAd;
namespace rt {
class ClipLibrary;
class Stage;
class Storage;
}  // namespace rt

// Makes the play screen of a level from its name, its own layout clip and the progress.
using GameStateMaker = std::function<std::shared_ptr<State>(
    const std::string& levelName, std::shared_ptr<rt::MovieClip> layout, std::shared_ptr<Stats> stats)>;

// What the host hands the game.
struct MainSetup {
  std::shared_ptr<rt::Stage> stage;
  const rt::ClipLibrary* library = nullptr;  // loaded, with the code classes registered
  std::shared_ptr<rt::Storage> storage;      // where the saved progress lives
  std::string LevelsData;                    // the embedded levels document, UTF-8
  std::string levelsFile = "levels.xml";     // its name in messages
  GameStateMaker makeGameState;              // the play screen (GameState when empty)
  // Builds every screen in place of the game's own (tests of the flow); null: the game's own.
  std::function<std::shared_ptr<State>(const FlowStep&)> makeScreen;
  // The screen of the first frame: the menu, unless a tool starts elsewhere (the level of a
  // pre-level or play start in firstLevel).
  ScreenKind firstScreen = ScreenKind::Menu;
  std::string firstLevel;

  // The game's own: its levels document from the assets and the player's saved progress.
  // A levels document that cannot be read throws LevelsError.
  static MainSetup standard(std::shared_ptr<rt::Stage> stage, const rt::ClipLibrary& library);
};

class Main : public rt::Sprite {
 public:
  static constexpr double FADE_DURATION = 0.5;

  // Makes Main, puts it on the stage and runs the start-up. A broken levels document throws
  // LevelsError: the game does not start with it.
  static std::shared_ptr<Main> create(MainSetup setup);
  ~Main() override;

  // Installs `next` at once in the place of `old` (none on the first frame).
  void changeState(const std::shared_ptr<State>& old, const std::shared_ptr<State>& next);

  const StateMachine& machine() const { return fsm; }
  std::shared_ptr<State> currentState() const { return fsm.getState(); }
  ScreenKind currentKind() const { return kind_; }
  const std::shared_ptr<Stats>& progress() const { return stats; }
  const std::shared_ptr<iosAd>& glue() const { return ad_; }
  ScreenChange& screens() { return screenChange; }
  // Whether the frame loop runs (it is held while a fade runs).
  bool loopRunning() const { return looping_; }

 private:
  explicit Main(MainSetup setup);
  void startUp();
  void setUp();
  void update(rt::Event& event);
  // Every frame, fades included: writes a save that found another game holding the lock.
  void writeWaitingSaves(rt::Event& event);
  void onResult(const std::shared_ptr<State>& current, const StateResult& result);
  std::shared_ptr<State> build(const FlowStep& step);
  void installFaded(const std::shared_ptr<State>& old, const std::shared_ptr<State>& next, ScreenKind kind);
  void holdLoop();
  void restartLoop();
  int32_t clockNow() const;

  MainSetup setup_;
  StateMachine fsm;
  int32_t oldTime = 0;
  ScreenChange screenChange;
  std::shared_ptr<Levels> levels;
  std::shared_ptr<Stats> stats;
  std::shared_ptr<iosAd> ad_;
  ScreenKind kind_ = ScreenKind::None;
  bool looping_ = false;
  bool restarted_ = false;
};
