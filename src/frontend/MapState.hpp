#pragma once
// The level map: every normal level as a button on a winding road two screens tall, the stars
// of won levels, the gnome on the level last started, the booster and coin counters, the booster
// popups and the way back to the menu. Swipes page the road up and down.
#include <memory>
#include <optional>
#include <string>

#include "core/State.hpp"

class Stats;
namespace rt {
class ClipLibrary;
}

class MapState : public State {
 public:
  static constexpr int up_h = 0;
  static constexpr int down_h = 1;
  static constexpr double speed = 0.7;
  // The height of the design screen: the road's y on its upper page.
  static constexpr double PAGE_HEIGHT = 853;

  MapState(const rt::ClipLibrary& library, std::shared_ptr<Stats> stats);
  ~MapState() override;

  void Enter() override;
  void onActivated() override;
  std::optional<StateResult> Update(double dt) override;
  void Exit() override;

  const std::shared_ptr<rt::MovieClip>& mapScreen() const { return screen; }
  const std::string& levelDefault() const { return levelDefault_; }
  int step() const { return step_; }

  void updateTxt(rt::Event& event);
  void start(rt::Event& event);
  void levelClickSound(rt::Event& event);
  void errorSound(rt::Event& event);
  void showAndBall1(rt::Event& event);
  void showAndBall2(rt::Event& event);
  void returnToMenu(rt::Event& event);
  void menuClickSound(rt::Event& event);
  void swipeHandler(rt::Event& event);

 private:
  std::shared_ptr<rt::DisplayObjectContainer> road() const;
  void setRoadMcYY();
  void showBooster(uint32_t kind);
  void setGestures(bool on);

  const rt::ClipLibrary& library;
  std::shared_ptr<rt::MovieClip> screen;
  std::optional<StateResult> result;
  std::shared_ptr<Stats> stats;
  std::string levelDefault_;
  int step_ = 0;
  bool listening_ = false;
};
