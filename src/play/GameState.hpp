#pragma once
// The play screen: runs one level from its layout to its result. It owns the scene clip and every
// object of the level (the ball world, the colour pool, the launcher, the gnome, the weather and
// thermometer, the messages, the first level's tutorial, the dim layer and the result dialog),
// drives the shots, boosters and rewards, decides victory and defeat and hands back the result.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/State.hpp"
#include "core/StateResult.hpp"

class BallWorld;
class BallsColors;
class BallView;
class BoosterPopup;
class BuyBallsPopup;
class Cannon;
class EffectsLayer;
class Fader;
class GameDialog;
class GameEvent;
class Gnome;
class MessagesPanel;
class RadioToggleButton;
class Stats;
class TextCounter;
class Thermometer;
class Tutorial;
class Weather;
namespace rt {
class ClipLibrary;
class MouseEvent;
class Event;
}  // namespace rt

class GameState : public State {
 public:
  static constexpr double MAX_FRAME_TIME = 0.2;
  static constexpr double FADE_DURATION = 1;
  static constexpr std::uint32_t END_DELAY = 300;
  static constexpr std::uint32_t PRESENT_BALLS = 2;
  static constexpr std::uint32_t MATCH = 3;
  static constexpr double LEVEL_OFFSET = 35;
  static constexpr std::uint32_t FRAME_RATE = 35;
  static constexpr std::uint32_t BUY_PRICE = 5;
  static constexpr std::uint32_t BUY_BALLS = 5;
  static constexpr std::uint32_t BONUS_REMINDER = 10;

  // `layout` is the level-layout clip already on the level's frame; the clips of the scene, the
  // tutorial, the dialog and the popups come from `library`, which must outlive the state.
  GameState(const std::string& levelNumber, std::shared_ptr<rt::MovieClip> layout,
            std::shared_ptr<Stats> stats, const rt::ClipLibrary& library);
  ~GameState() override;

  void Enter() override;
  std::optional<StateResult> Update(double dt) override;
  void onActivated() override;
  void Exit() override;

  // Plays the scene's highlight of that name once.
  void blink(const std::string& name);

  // --- shots, boosters and rewards ---
  void loadBall();
  void updateManometer();
  void shootBall();
  void onColorRemoved(std::uint32_t color);
  void bonusClicked(rt::MouseEvent& e);
  // 1 removecolor, 2 anyball.
  void showBuy(std::uint32_t type);
  void updateAnyballTxt();
  void updateRemovecolorTxt();
  void updateTxt(GameEvent& e);
  void combo(std::string kind, std::uint32_t count);
  void presentPicked(double x, double y);
  void bonusPicked(std::string type);
  void onRemoveBall();
  void onRemoveFailed();
  void defeatbuyball();
  void toBuy(rt::MouseEvent& e);
  void closeBuy(rt::MouseEvent& e);
  void resumeGame2();
  void menu(rt::MouseEvent& e);

  // --- the end of the level ---
  void victory();
  void onLevelFailed();
  void defeat();
  void showDialog(const std::string& name, std::uint32_t delay = 0);
  void onDialogClosed(std::uint32_t code);
  void resumeGame();

  // --- what the screen shows, for the harness and the tests ---
  const std::string& levelName() const { return levelNumber; }
  const std::shared_ptr<rt::MovieClip>& sceneClip() const { return scene; }
  BallWorld& world() const { return *level; }
  BallsColors& colors() const { return *ballsColors; }
  Cannon& launcher() const { return *cannon; }
  Gnome& character() const { return *gnome; }
  MessagesPanel& messages() const { return *messagesPanel; }
  Thermometer& thermometerView() const { return *thermometer; }
  const Weather& weatherNow() const { return *weather; }
  const std::shared_ptr<BallView>& loadedBall() const { return ball; }
  const std::shared_ptr<GameDialog>& dialogClip() const { return dialog; }
  const std::shared_ptr<Tutorial>& tutorialClip() const { return tutorial; }
  const std::shared_ptr<Fader>& dimLayer() const { return fade; }
  const std::shared_ptr<BuyBallsPopup>& buyBallsPopup() const { return buyball; }
  const std::shared_ptr<RadioToggleButton>& bonusButton(std::size_t i) const { return bonusButtons[i]; }
  const std::optional<StateResult>& levelResult() const { return result; }
  const std::string& music() const { return backgroundSound; }
  bool isPaused() const { return paused; }
  bool exitReady() const { return canExit; }
  std::uint32_t starsPicked() const { return presentsPicked; }
  std::uint32_t shotsWithoutBooster() const { return notUsingBonus; }
  // The last panel opened ("victory", "defeat", "menu"), empty before any.
  const std::string& panelShown() const { return lastPanel; }

 private:
  void buttonOverSound(rt::MouseEvent& e);
  void openPanel(const std::string& name);
  void closeBuyOffer();
  void startLoop();
  std::shared_ptr<rt::MovieClip> sceneChild(const std::string& name) const;
  void updateBoosterTxt(std::size_t index, std::uint32_t count);

  std::string levelNumber;
  const rt::ClipLibrary* library;
  std::shared_ptr<rt::MovieClip> scene;
  std::shared_ptr<rt::MovieClip> layout;
  std::shared_ptr<EffectsLayer> particles;
  std::shared_ptr<Stats> stats;
  std::unique_ptr<Gnome> gnome;
  std::shared_ptr<Tutorial> tutorial;
  std::unique_ptr<Weather> weather;
  std::unique_ptr<Thermometer> thermometer;
  std::shared_ptr<BallWorld> level;
  std::unique_ptr<Cannon> cannon;
  std::unique_ptr<BallsColors> ballsColors;
  std::shared_ptr<BallView> ball;
  std::array<std::shared_ptr<RadioToggleButton>, 2> bonusButtons;
  std::shared_ptr<Fader> fade;
  std::unique_ptr<MessagesPanel> messagesPanel;
  std::shared_ptr<GameDialog> dialog;
  std::shared_ptr<BuyBallsPopup> buyball;
  std::shared_ptr<TextCounter> ballsCounter;
  std::optional<StateResult> result;
  bool canExit = false;
  bool paused = false;
  std::string backgroundSound;
  std::uint32_t presentsPicked = 0;
  std::uint32_t notUsingBonus = 0;
  std::string lastPanel;
  bool exited = false;
  // Timers and tween callbacks of the state are dropped once it has gone or exited.
  std::shared_ptr<bool> life = std::make_shared<bool>(true);
};
