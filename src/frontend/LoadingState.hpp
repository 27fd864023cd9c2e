#pragma once
// The pre-level screen: its loading bar slides away, the play button slides in, and a click on
// the play button starts the level. The banner shows while it stands, and its layout carries
// the promotion board.
#include <memory>
#include <optional>
#include <string>

#include "core/State.hpp"

class LoadingScreen;
namespace rt {
class ClipLibrary;
}

class LoadingState : public State {
 public:
  static constexpr double LOADING_TIME = 0;
  // Where the bar's filling rests: the bar never fills.
  static constexpr double LINE_X = -270;

  LoadingState(const rt::ClipLibrary& library, const std::string& levelName);

  std::optional<StateResult> Update(double dt) override;

  void hideBarShowPlay();
  void start(rt::Event& event);

  const std::shared_ptr<rt::MovieClip>& loadingScreen() const { return screen; }
  const std::string& nextLevel() const { return nextLevel_; }
  bool playVisible() const { return playVisible_; }
  bool playClicked() const { return playClicked_; }

 private:
  std::shared_ptr<rt::DisplayObject> child(const char* name) const;

  std::shared_ptr<rt::MovieClip> screen;
  double time = 0;
  std::string nextLevel_;
  bool playVisible_ = false;
  bool playClicked_ = false;
};
