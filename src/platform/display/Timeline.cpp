/*
 * Answers lookups on a clip's authored frames: the keyframe in force, the one following it, a
 * label's frame and the overall length.
 */
#include "platform/display/Timeline.hpp"

#include <algorithm>

namespace rt {

// Relies on ascending frames: with keyframes at 1 and 10, frame 9 gives the first and frame 10 the
// second.
const Keyframe* TimelineLayer::keyframeAt(int frame) const {
  const Keyframe* found = nullptr;
  for (const auto& k : keyframes) {
    if (k.frame > frame) break;
    found = &k;
  }
  return found;
}

// Matches by address, so key must point into this layer's own vector; a copy gives null.
const Keyframe* TimelineLayer::keyframeAfter(const Keyframe* key) const {
  for (std::size_t i = 0; i + 1 < keyframes.size(); ++i)
    if (&keyframes[i] == key) return &keyframes[i + 1];
  return nullptr;
}

std::optional<int> Timeline::frameOfLabel(std::string_view label) const {
  for (const auto& l : labels)
    if (l.name == label) return l.frame;
  return std::nullopt;
}

void Timeline::computeTotalFrames() {
  int last = 1;
  for (const auto& layer : layers)
    for (const auto& k : layer.keyframes) last = std::max(last, k.frame);
  for (const auto& l : labels) last = std::max(last, l.frame);
  for (int s : stopFrames) last = std::max(last, s);
  totalFrames = last;
}

}  // namespace rt
