#pragma once
// One tween of the tweening engine: numeric properties of one target moved over a duration, or,
// without a target, a delayed call. Tweens are made by Tweens (to, from, fromTo, delayedCall);
// callers keep a TweenHandle, which never keeps a tween or its target alive.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/anim/Ease.hpp"
#include "platform/anim/Owner.hpp"
#include "platform/anim/Tweenable.hpp"

namespace rt {

class Tweens;

// One property of a tween. Special names: "autoAlpha" moves "alpha" and sets "visible" to 0
// while the alpha is 0 and to 1 otherwise; "frame" moves a clip frame by frame in whole
// numbers (the target stops its clip and shows the frame). frameLabel() stands for "frame" at
// the frame of a label (Tweenable::frameOfLabel).
struct TweenProp {
  template <typename Number, std::enable_if_t<std::is_arithmetic_v<Number>, int> = 0>
  TweenProp(std::string name, Number value) : name(std::move(name)), value(static_cast<double>(value)) {}
  static TweenProp frameLabel(std::string label) {
    TweenProp p("frame", 0);
    p.label = std::move(label);
    return p;
  }
  std::string name;
  double value;
  std::string label;
};
using TweenProps = std::vector<TweenProp>;

// How a tween runs; set by chaining: TweenOptions().delay(1.5).ease(Ease::linear()).onComplete(f).
struct TweenOptions {
  // Seconds of clock time before the tween starts.
  TweenOptions& delay(double seconds) {
    delaySeconds = seconds;
    return *this;
  }
  TweenOptions& ease(Ease e) {
    easing = e;
    return *this;
  }
  // Runs after the first; Tween::FOREVER repeats without end.
  TweenOptions& repeat(int runs) {
    repeats = runs;
    return *this;
  }
  // Every step writes whole numbers (halves rounded up), for numbers shown in a text.
  TweenOptions& roundValues(bool on = true) {
    rounded = on;
    return *this;
  }
  // By default a tween, when it starts, takes its properties over from the tweens of its
  // target that are running then (they stop moving them; one left with none is killed).
  TweenOptions& overwrite(bool on) {
    overwrites = on;
    return *this;
  }
  TweenOptions& onUpdate(std::function<void()> fn) {
    update = std::move(fn);
    return *this;
  }
  TweenOptions& onComplete(std::function<void()> fn) {
    complete = std::move(fn);
    return *this;
  }
  // When given and gone, onUpdate and onComplete are not called.
  TweenOptions& owner(CallbackOwner o) {
    ownedBy = std::move(o);
    return *this;
  }

  double delaySeconds = 0;
  Ease easing = Ease::quadOut();  // the engine's default ease
  int repeats = 0;
  bool rounded = false;
  bool overwrites = true;
  std::function<void()> update;
  std::function<void()> complete;
  CallbackOwner ownedBy;
};

class Tween {
 public:
  static constexpr int FOREVER = -1;

  bool alive() const { return alive_; }

 private:
  friend class Tweens;
  friend class TweenHandle;

  struct Track {
    std::string name;  // as given ("autoAlpha" included)
    double from = 0;
    double to = 0;
    bool fromKnown = false;
  };

  Tweens* engine_ = nullptr;
  std::weak_ptr<Tweenable> target_;
  const Tweenable* targetKey_ = nullptr;  // identity only; never dereferenced
  std::vector<Track> tracks_;
  bool hadTracks_ = false;
  double createdAt_ = 0;  // ms of clock time
  double delay_ = 0;      // seconds
  double duration_ = 0;   // seconds
  int repeat_ = 0;
  Ease ease_ = Ease::quadOut();
  bool round_ = false;
  bool overwrite_ = true;
  std::function<void()> onUpdate_;
  std::function<void()> onComplete_;
  CallbackOwner owner_;
  bool started_ = false;
  bool alive_ = true;
};

// A weak reference to a tween: inspect it, kill it, or bring it to its end.
class TweenHandle {
 public:
  TweenHandle() = default;
  explicit TweenHandle(std::weak_ptr<Tween> tween) : tween_(std::move(tween)) {}

  bool active() const;
  void kill();
  // Writes the end values and calls onComplete, as if the time had run out.
  void complete();
  // Seconds of clock time until the tween ends (delay included); 0 for an ended tween, and for
  // one that repeats without end, the time left in its current run.
  double timeLeft() const;

 private:
  std::weak_ptr<Tween> tween_;
};

}  // namespace rt
