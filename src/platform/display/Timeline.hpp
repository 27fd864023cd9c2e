#pragma once
// The authored timeline of a clip class: frames from 1, labels, stop scripts and layers of
// keyframes. A keyframe lasts until its layer's next keyframe; a motion-tweened keyframe
// interpolates its objects' look towards the next keyframe. Shared, read-only, by every
// instance of the class; the clip library builds them.
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/BlendMode.hpp"
#include "platform/display/ColorTransform.hpp"
#include "platform/display/Easing.hpp"

namespace rt {

class DisplayObject;

// The look of one object on a keyframe.
struct TimelineLook {
  double x = 0, y = 0, scaleX = 1, scaleY = 1, rotation = 0, alpha = 1;
  ColorTransform colorTransform;
};

// One object a keyframe shows: a placed clip, a text field or a drawing.
struct TimelineObject {
  enum class Kind { Clip, Text, Drawing };
  Kind kind = Kind::Clip;
  std::string className;            // the placed class (Clip), empty otherwise
  std::string name;                 // instance name, may be empty
  const void* drawingId = nullptr;  // the shared drawing of a Drawing, its identity
  // Makes a fresh instance (with its name, its start-up settings and this look not yet applied).
  std::function<std::shared_ptr<DisplayObject>()> create;

  TimelineLook look;
  // Applied once, when the instance is made.
  BlendMode blendMode = BlendMode::Normal;
  bool visible = true;
  bool mouseEnabled = true;
  int frame = 0;         // frame the placed clip shows when made (0: its own start)
  bool stopped = false;  // the placed clip does not play
  int line = 0;          // source line, for messages

  // Whether an instance made for `other` stays the same object on this keyframe.
  bool sameInstanceAs(const TimelineObject& other) const {
    if (kind != other.kind) return false;
    if (kind == Kind::Drawing) return drawingId == other.drawingId;
    // A static (unnamed) text is the words of its own keyframe: the next keyframe's are new.
    if (kind == Kind::Text && name.empty()) return this == &other;
    return className == other.className && name == other.name;
  }
};

struct Keyframe {
  int frame = 1;  // first frame
  bool motionTween = false;
  EaseFunction ease = easeLinear;
  std::vector<TimelineObject> objects;  // bottom to top; empty for an empty keyframe
};

struct TimelineLayer {
  std::vector<Keyframe> keyframes;  // ascending frames
  // The keyframe in force on `frame`, or null before the first one.
  const Keyframe* keyframeAt(int frame) const;
  const Keyframe* keyframeAfter(const Keyframe* key) const;
};

struct FrameLabel {
  std::string name;
  int frame = 1;
};

struct Timeline {
  std::string className;
  std::string file;  // where it was defined, for messages
  int line = 0;
  int totalFrames = 1;
  std::vector<TimelineLayer> layers;  // bottom to top
  std::vector<FrameLabel> labels;     // ascending frames
  std::set<int> stopFrames;

  std::optional<int> frameOfLabel(std::string_view label) const;
  // Recomputes totalFrames: the last frame of any layer (a keyframe's frame, a label, a stop).
  void computeTotalFrames();
};

}  // namespace rt
