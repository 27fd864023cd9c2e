#pragma once
// The tweening engine: moves numeric properties of Tweenable targets (display objects, sound
// channels) over clock time, and runs delayed calls. Targets are held weakly: a tween whose
// target has been destroyed is dropped without touching anything and without its callbacks.
// Advanced once per frame tick by update(); everything runs on the main thread.
#include <functional>
#include <memory>
#include <vector>

#include "platform/anim/Clock.hpp"
#include "platform/anim/Tween.hpp"

namespace rt {

class Tweens {
 public:
  explicit Tweens(Clock& clock) : clock_(clock) {}
  ~Tweens();
  Tweens(const Tweens&) = delete;
  Tweens& operator=(const Tweens&) = delete;

  // Moves the properties from their values at the start (after the delay) to the given ones.
  TweenHandle to(const std::shared_ptr<Tweenable>& target, double seconds, TweenProps to,
                 TweenOptions options = {});
  // Moves the properties from the given values to the ones they have now. The given values
  // are shown at once, also during the delay.
  TweenHandle from(const std::shared_ptr<Tweenable>& target, double seconds, TweenProps from,
                   TweenOptions options = {});
  // Moves from the first values to the second; the first are shown at once.
  TweenHandle fromTo(const std::shared_ptr<Tweenable>& target, double seconds, TweenProps from, TweenProps to,
                     TweenOptions options = {});
  // Calls fn after the delay; completeAll() calls it early.
  TweenHandle delayedCall(double seconds, std::function<void()> fn, CallbackOwner owner = {});

  // Kills the tweens of one target; with complete, each is first brought to its end (end
  // values written, onComplete called). Tweens started by those completions live on.
  void killTweensOf(const Tweenable* target, bool complete = false);
  void killTweensOf(const std::shared_ptr<Tweenable>& target, bool complete = false) {
    killTweensOf(target.get(), complete);
  }
  // The same for every target the predicate picks (a display subtree, for instance).
  void killTweensWhere(const std::function<bool(const Tweenable&)>& pick, bool complete = false);
  // Brings every tween and delayed call to its end and removes it. Tweens and delayed calls that
  // those completions start are killed as well, so nothing is left running afterwards.
  void completeAll();
  // Kills every tween and delayed call without completing them.
  void killAll();

  bool isTweening(const Tweenable* target) const;
  bool isTweening(const std::shared_ptr<Tweenable>& target) const { return isTweening(target.get()); }
  std::vector<TweenHandle> tweensOf(const Tweenable* target) const;
  std::size_t count() const;

  // Advances every tween to the clock's now. Tweens made during the update start counting from
  // now and move at the next update.
  void update();

  Clock& clock() const { return clock_; }

 private:
  friend class TweenHandle;
  using TweenPtr = std::shared_ptr<Tween>;

  TweenPtr make(const std::shared_ptr<Tweenable>& target, double seconds, TweenOptions& options);
  TweenHandle add(TweenPtr tween);
  std::vector<Tween::Track> resolve(const Tweenable& target, const TweenProps& props) const;
  void overwrite(const Tween& tween);
  void step(Tween& tween, double now);
  void start(Tween& tween, Tweenable& target);
  void render(Tween& tween, Tweenable& target, double share);
  void finish(Tween& tween);
  void compact();

  Clock& clock_;
  std::vector<TweenPtr> tweens_;
};

}  // namespace rt
