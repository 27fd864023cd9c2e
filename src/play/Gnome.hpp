#pragma once
// The gnome beside the launcher: its head follows the launcher's aim, turning its clip toward the
// matching frame at a fixed speed. Callers may hold the head still and ask for emotions by name;
// the emotions themselves are not animated.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/display/MovieClip.hpp"
#include "platform/signal/Signal.hpp"

class Gnome {
 public:
  static constexpr const char* IDLE = "dance";
  static constexpr const char* VICTORY = "victory";
  static constexpr const char* DEFEAT = "defeat";
  static constexpr const char* HOT = "hot";
  static constexpr const char* COLD = "cold";
  static constexpr const char* DANGER = "danger";
  static constexpr const char* HAPPY = "happy";
  static constexpr std::uint32_t IDLE_DELAY = 5;
  static constexpr std::uint32_t TURN_SPEED = 35;

  explicit Gnome(std::shared_ptr<rt::MovieClip> sprite);
  ~Gnome();
  Gnome(const Gnome&) = delete;
  Gnome& operator=(const Gnome&) = delete;

  // p: the launcher's turn, -1 fully left to 1 fully right.
  void update(double dt, double p);
  void shoot() { idleTime = 0; }
  // A request for an emotion; the character shows none.
  void emotion(const std::string& name);
  void makeIdle();
  void stopIdle() { alwaysIdle = false; }
  void destroy();

  double frame() const { return currentFrame; }
  std::uint32_t center() const { return centerFrame; }
  bool isHeld() const { return alwaysIdle; }
  const std::shared_ptr<rt::MovieClip>& sprite() const { return _sprite; }

  rt::Signal<std::string> emotionStarted;
  rt::Signal<std::string> emotionStopped;

 private:
  std::shared_ptr<rt::MovieClip> _sprite;
  double currentFrame = 1;
  std::uint32_t centerFrame = 1;
  double idleTime = 0;
  bool alwaysIdle = false;
};
