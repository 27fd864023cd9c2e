#pragma once
// The launcher at the foot of the play screen: turns the pointer into an aim and a decision to
// fire, times the reload between shots and counts the balls left. It drives the launcher clip
// (its turn and its firing animation) and reports by signals; it never makes or moves balls.
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/display/MovieClip.hpp"
#include "platform/signal/Signal.hpp"

namespace rt {
class Event;
class MouseEvent;
class Stage;
}  // namespace rt

class Cannon {
 public:
  static constexpr double RELOAD_TIME = 0.5;
  static constexpr int MAX_ANGLE = 53;
  static constexpr double EMPTY_DELAY = 2;

  // The clip's child "animation" is stopped; one ball is loaded at once.
  Cannon(std::shared_ptr<rt::MovieClip> sprite, std::uint32_t balls, std::shared_ptr<rt::MovieClip> clickMc);
  ~Cannon();
  Cannon(const Cannon&) = delete;
  Cannon& operator=(const Cannon&) = delete;

  void update(double dt);

  std::uint32_t ammo() const { return ammoStandard + ammoAdditional; }
  double ammoPercent() const;
  // The balls left: the ammo and the loaded ball.
  std::uint32_t balls() const { return ammo() + (ballLoaded ? 1 : 0); }
  bool isLoaded() const { return ballLoaded; }
  void addAmmo(std::uint32_t n);
  // The next shot waits a full reload time from now.
  void reload();
  void setAutoLoad(bool value);
  bool autoLoad() const { return canLoad; }
  // The shot direction in whole degrees: 0 right, -90 straight up, clockwise.
  int rotation() const;
  // -1 fully left, 0 straight up, 1 fully right.
  double rotationPercent() const;
  void destroy();

  const std::shared_ptr<rt::MovieClip>& sprite() const { return _sprite; }

  rt::Signal<> fired;
  rt::Signal<> start_loading;
  rt::Signal<> cantShoot;
  rt::Signal<> empty;

 private:
  void load();
  void aim();
  void addListeners();
  void onAddedToStage(rt::Event& e);
  void onMove(rt::MouseEvent& e);
  void onPress(rt::MouseEvent& e);
  void onRelease(rt::Event& e);

  bool powderLoaded = false;
  bool ballLoaded = false;
  bool firePressed = false;
  double reloadTimer = 0;
  double emptyTimer = 0;
  std::optional<double> stageX, stageY;
  std::shared_ptr<rt::MovieClip> _sprite;
  std::shared_ptr<rt::MovieClip> clickMc;
  std::uint32_t ammoStandard;
  std::uint32_t ammoAdditional = 0;
  std::uint32_t ammoInitial;
  bool canLoad = true;
  bool listening = false;
  std::weak_ptr<rt::Stage> stage;
};
