#pragma once
// A clip with a timeline: it shows one frame at a time, from 1 to totalFrames, and while playing
// steps one frame per enter-frame, looping at the end. A `stop` frame script stops it on its
// frame. Instances on a layer stay the same objects across consecutive keyframes while their
// class and name stay the same, so what code wrote into them stays; the timeline sets their
// position, scale, rotation, alpha and tint on every frame, except the parts that code has set.
// Code classes behind clip classes derive from MovieClip and take the timeline in their
// constructor; the children of frame 1 exist by the time the constructor body runs.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/Sprite.hpp"
#include "platform/display/Timeline.hpp"

namespace rt {

class MovieClip : public Sprite {
 public:
  // A clip of one empty frame.
  MovieClip();
  explicit MovieClip(std::shared_ptr<const Timeline> timeline);
  ~MovieClip() override;

  // The clip class this instance was made from (empty for a code-made plain clip).
  const std::string& className() const;
  const std::shared_ptr<const Timeline>& timeline() const { return timeline_; }

  int currentFrame() const { return currentFrame_; }
  int totalFrames() const;
  // The label of the current frame or, if it has none, of the nearest labelled frame before it.
  std::string currentLabel() const;
  // The label on the current frame itself, empty if none.
  std::string currentFrameLabel() const;
  const std::vector<FrameLabel>& currentLabels() const;
  bool isPlaying() const { return playing_; }

  void play();
  void stop();
  // Frame numbers below 1 show frame 1, above the last show the last. An unknown label changes
  // nothing (and returns false).
  void gotoAndStop(int frame);
  bool gotoAndStop(std::string_view label);
  void gotoAndPlay(int frame);
  bool gotoAndPlay(std::string_view label);
  void nextFrame();
  void prevFrame();

  // A script run each time the clip enters `frame` (after the frame's objects are in place),
  // besides the authored stop scripts. Replaces an earlier script of that frame.
  void addFrameScript(int frame, std::function<void()> script);

  // One enter-frame step: the next frame while playing (1 after the last). Called by the stage.
  void advanceFrame();

  std::optional<double> getTweenProperty(std::string_view name) const override;
  // "frame": shows the frame nearest to the value and stops there.
  bool setTweenProperty(std::string_view name, double value) override;
  std::optional<double> frameOfLabel(std::string_view label) const override;

 private:
  struct Instance {
    const TimelineObject* object = nullptr;
    std::weak_ptr<DisplayObject> display;
    bool fresh = false;  // made for this frame, not yet a child
  };
  void showFrame(int frame);
  void syncLayer(std::size_t layerIndex, int frame);
  void arrange();
  void applyLook(DisplayObject& target, const TimelineLook& look);

  std::shared_ptr<const Timeline> timeline_;
  int currentFrame_ = 1;
  bool playing_ = true;
  bool building_ = false;
  std::optional<int> pendingFrame_;
  std::vector<std::shared_ptr<DisplayObject>> pendingAdds_;  // keeps fresh instances alive until placed
  std::vector<std::vector<Instance>> layerInstances_;        // per layer: instances of its keyframe
  std::vector<const Keyframe*> layerKey_;                    // per layer: keyframe shown
  std::map<int, std::function<void()>> frameScripts_;
};

}  // namespace rt
