#pragma once
// The play screen's pop-up: the pause menu, the victory panel and the defeat panel, one shown at
// a time. A click on a panel's button is sent as a code on `closed`; the victory panel counts the
// score up and then awards a silver or a gold star. The dialog never hides itself.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "core/EventListenerManager.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/signal/Signal.hpp"

class TextCounter;
namespace rt {
class MouseEvent;
}

class GameDialog : public rt::MovieClip {
 public:
  static constexpr double SECONDS_PER_BALL = 1.0 / 25;
  static constexpr std::uint32_t CONTINUE = 0;
  static constexpr std::uint32_t RESTART = 1;
  static constexpr std::uint32_t MENU = 2;
  static constexpr std::uint32_t NEXT = 3;
  static constexpr std::uint32_t SKIP = 4;
  static constexpr std::uint32_t SUBMIT_SCORE = 5;
  static constexpr std::uint32_t CLOSE = 6;
  static constexpr std::uint32_t BUY = 7;
  static constexpr std::uint32_t RATE_ME = 8;
  static const std::map<std::string, std::uint32_t> BUTTON_CODES;
  static constexpr double ENTRANCE_TIME = 1;
  static constexpr double COUNT_DELAY = 0.5;

  // On the timeline of the art's "GameDialogClip"; placed at (x, y), stopped and hidden.
  GameDialog(std::shared_ptr<const rt::Timeline> timeline, std::uint32_t x = 0, std::uint32_t y = 0);
  ~GameDialog() override;

  void show(const std::string& name);
  // Counts the score up to `balls`, then shows the star frame `star` (2 silver, 3 gold).
  void victory(std::uint32_t balls, std::uint32_t star);
  // The defeat panel stays as drawn: it shows neither.
  void defeat(bool canSkip, std::uint32_t skipsLeft);
  void destroy();

  // The panel of that name inside `dialogs`.
  std::shared_ptr<rt::MovieClip> panel(const std::string& name) const;
  bool isDestroyed() const { return destroyed; }

  rt::Signal<std::uint32_t> closed;

 private:
  void onClick(rt::MouseEvent& e);
  void onOver(rt::MouseEvent& e);
  static bool isButton(const rt::DisplayObject& object);

  bool destroyed = false;
  EventListenerManager ELM;
  std::shared_ptr<TextCounter> score;
  std::uint32_t lastTick = 0;
};
