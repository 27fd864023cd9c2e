#include "platform/display/MovieClip.hpp"

#include <algorithm>
#include <cmath>

namespace rt {

namespace {

const std::vector<FrameLabel> NO_LABELS;
const std::string NO_NAME;

// Which occurrence of its identity an object is within its keyframe (0 for the first).
int occurrence(const std::vector<TimelineObject>& objects, std::size_t index) {
  int n = 0;
  for (std::size_t i = 0; i < index; ++i)
    if (objects[i].sameInstanceAs(objects[index])) ++n;
  return n;
}

const TimelineObject* findOccurrence(const std::vector<TimelineObject>& objects, const TimelineObject& like,
                                     int n) {
  for (const auto& o : objects)
    if (o.sameInstanceAs(like) && n-- == 0) return &o;
  return nullptr;
}

double lerp(double a, double b, double t) { return a + (b - a) * t; }

TimelineLook interpolate(const TimelineLook& a, const TimelineLook& b, double t) {
  TimelineLook r;
  r.x = lerp(a.x, b.x, t);
  r.y = lerp(a.y, b.y, t);
  r.scaleX = lerp(a.scaleX, b.scaleX, t);
  r.scaleY = lerp(a.scaleY, b.scaleY, t);
  double turn = std::remainder(b.rotation - a.rotation, 360.0);  // the short way round
  r.rotation = a.rotation + turn * t;
  r.alpha = lerp(a.alpha, b.alpha, t);
  const auto& ca = a.colorTransform;
  const auto& cb = b.colorTransform;
  auto& c = r.colorTransform;
  c.redMultiplier = lerp(ca.redMultiplier, cb.redMultiplier, t);
  c.greenMultiplier = lerp(ca.greenMultiplier, cb.greenMultiplier, t);
  c.blueMultiplier = lerp(ca.blueMultiplier, cb.blueMultiplier, t);
  c.alphaMultiplier = lerp(ca.alphaMultiplier, cb.alphaMultiplier, t);
  c.redOffset = lerp(ca.redOffset, cb.redOffset, t);
  c.greenOffset = lerp(ca.greenOffset, cb.greenOffset, t);
  c.blueOffset = lerp(ca.blueOffset, cb.blueOffset, t);
  c.alphaOffset = lerp(ca.alphaOffset, cb.alphaOffset, t);
  return r;
}

}  // namespace

MovieClip::MovieClip() = default;

MovieClip::MovieClip(std::shared_ptr<const Timeline> timeline) : timeline_(std::move(timeline)) {
  if (!timeline_) return;
  layerInstances_.resize(timeline_->layers.size());
  layerKey_.assign(timeline_->layers.size(), nullptr);
  showFrame(1);
}

MovieClip::~MovieClip() = default;

const std::string& MovieClip::className() const { return timeline_ ? timeline_->className : NO_NAME; }

int MovieClip::totalFrames() const { return timeline_ ? timeline_->totalFrames : 1; }

std::string MovieClip::currentLabel() const {
  std::string label;
  for (const auto& l : currentLabels())
    if (l.frame <= currentFrame_) label = l.name;
  return label;
}

std::string MovieClip::currentFrameLabel() const {
  for (const auto& l : currentLabels())
    if (l.frame == currentFrame_) return l.name;
  return {};
}

const std::vector<FrameLabel>& MovieClip::currentLabels() const {
  return timeline_ ? timeline_->labels : NO_LABELS;
}

void MovieClip::play() { playing_ = true; }
void MovieClip::stop() { playing_ = false; }

void MovieClip::gotoAndStop(int frame) {
  playing_ = false;
  showFrame(frame);
}

bool MovieClip::gotoAndStop(std::string_view label) {
  auto f = frameOfLabel(label);
  if (!f) return false;
  gotoAndStop(static_cast<int>(*f));
  return true;
}

void MovieClip::gotoAndPlay(int frame) {
  playing_ = true;
  showFrame(frame);
}

bool MovieClip::gotoAndPlay(std::string_view label) {
  auto f = frameOfLabel(label);
  if (!f) return false;
  gotoAndPlay(static_cast<int>(*f));
  return true;
}

void MovieClip::nextFrame() { gotoAndStop(currentFrame_ + 1); }
void MovieClip::prevFrame() { gotoAndStop(currentFrame_ - 1); }

void MovieClip::addFrameScript(int frame, std::function<void()> script) {
  if (script)
    frameScripts_[frame] = std::move(script);
  else
    frameScripts_.erase(frame);
}

void MovieClip::advanceFrame() {
  if (!playing_ || totalFrames() <= 1) return;
  showFrame(currentFrame_ >= totalFrames() ? 1 : currentFrame_ + 1);
}

std::optional<double> MovieClip::getTweenProperty(std::string_view name) const {
  if (name == "frame") return currentFrame_;
  return Sprite::getTweenProperty(name);
}

bool MovieClip::setTweenProperty(std::string_view name, double value) {
  if (name == "frame") {
    if (!std::isfinite(value)) return true;
    double nearest = std::clamp(std::floor(value + 0.5), 1.0, double(totalFrames()));
    gotoAndStop(static_cast<int>(nearest));
    return true;
  }
  return Sprite::setTweenProperty(name, value);
}

std::optional<double> MovieClip::frameOfLabel(std::string_view label) const {
  if (!timeline_) return std::nullopt;
  auto f = timeline_->frameOfLabel(label);
  if (!f) return std::nullopt;
  return *f;
}

void MovieClip::showFrame(int frame) {
  frame = std::clamp(frame, 1, totalFrames());
  if (building_) {
    // A listener of the frame being built asked for another frame: show it right after.
    pendingFrame_ = frame;
    return;
  }
  building_ = true;
  int guard = 0;
  for (;;) {
    currentFrame_ = frame;
    if (timeline_) {
      for (std::size_t i = 0; i < timeline_->layers.size(); ++i) syncLayer(i, frame);
      arrange();
      if (timeline_->stopFrames.count(frame)) playing_ = false;
    }
    auto script = frameScripts_.find(frame);
    if (script != frameScripts_.end()) {
      auto run = script->second;
      run();
    }
    if (!pendingFrame_ || ++guard > 16) break;
    frame = *pendingFrame_;
    pendingFrame_.reset();
  }
  pendingFrame_.reset();
  building_ = false;
}

void MovieClip::syncLayer(std::size_t layerIndex, int frame) {
  const TimelineLayer& layer = timeline_->layers[layerIndex];
  const Keyframe* key = layer.keyframeAt(frame);
  auto& instances = layerInstances_[layerIndex];

  // Instances that code took away from this clip are no longer the timeline's.
  std::erase_if(instances, [this](const Instance& in) {
    auto d = in.display.lock();
    return !d || d->parent_ != this;
  });

  if (key != layerKey_[layerIndex]) {
    std::vector<Instance> next;
    std::vector<bool> used(instances.size(), false);
    if (key) {
      for (std::size_t j = 0; j < key->objects.size(); ++j) {
        const TimelineObject& obj = key->objects[j];
        int n = occurrence(key->objects, j);
        bool reused = false;
        for (std::size_t k = 0; k < instances.size(); ++k) {
          if (used[k] || !instances[k].object->sameInstanceAs(obj)) continue;
          if (n-- > 0) continue;
          used[k] = true;
          next.push_back({&obj, instances[k].display, false});
          reused = true;
          break;
        }
        if (reused) continue;
        std::shared_ptr<DisplayObject> made = obj.create ? obj.create() : nullptr;
        if (!made) continue;
        made->setName(obj.name);
        made->setBlendMode(obj.blendMode);
        made->setVisible(obj.visible);
        made->setMouseEnabled(obj.mouseEnabled);
        if (auto* clip = dynamic_cast<MovieClip*>(made.get())) {
          if (obj.frame > 0 && obj.stopped)
            clip->gotoAndStop(obj.frame);
          else if (obj.frame > 0)
            clip->gotoAndPlay(obj.frame);
          else if (obj.stopped)
            clip->stop();
        }
        applyLook(*made, obj.look);
        pendingAdds_.push_back(made);
        next.push_back({&obj, made, true});
      }
    }
    for (std::size_t k = 0; k < instances.size(); ++k) {
      if (used[k]) continue;
      if (auto d = instances[k].display.lock(); d && d->parent_ == this) removeChild(d.get());
    }
    instances = std::move(next);
    layerKey_[layerIndex] = key;
  }

  if (!key) return;
  const Keyframe* after = key->motionTween ? layer.keyframeAfter(key) : nullptr;
  for (auto& in : instances) {
    auto d = in.display.lock();
    if (!d) continue;
    TimelineLook look = in.object->look;
    if (after && after->frame > key->frame) {
      std::size_t j = static_cast<std::size_t>(in.object - key->objects.data());
      const TimelineObject* target = findOccurrence(after->objects, *in.object, occurrence(key->objects, j));
      if (target) {
        double t = double(frame - key->frame) / double(after->frame - key->frame);
        look = interpolate(in.object->look, target->look, key->ease(t));
      }
    }
    applyLook(*d, look);
  }
}

void MovieClip::arrange() {
  // New instances go just above the timeline instance before them in layer order.
  int lastIndex = -1;
  for (auto& instances : layerInstances_) {
    for (auto& in : instances) {
      auto d = in.display.lock();
      if (!d) continue;
      if (!in.fresh) {
        int idx = getChildIndex(d.get());
        if (idx >= 0) lastIndex = idx;
        continue;
      }
      in.fresh = false;
      int at = std::min(lastIndex + 1, numChildren());
      if (addChildAt(d, at)) lastIndex = getChildIndex(d.get());
    }
  }
  pendingAdds_.clear();
}

void MovieClip::applyLook(DisplayObject& target, const TimelineLook& look) {
  target.timelineWriting_ = true;
  if (!target.scripted_.transform) {
    target.setX(look.x);
    target.setY(look.y);
    target.setScaleX(look.scaleX);
    target.setScaleY(look.scaleY);
    target.setRotation(look.rotation);
  }
  if (!target.scripted_.alpha) target.setAlpha(look.alpha);
  if (!target.scripted_.color) target.setColorTransform(look.colorTransform);
  target.timelineWriting_ = false;
}

}  // namespace rt
