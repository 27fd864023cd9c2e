/*
 * Runs tweens and delayed calls from one list. The factory calls build a tween with make(), fill
 * its tracks through resolve() and append it with add(); update() then steps each live one, which
 * starts it after its delay, renders it and finally finishes it. Ending a tween clears its alive
 * flag, and compact() removes it from the list later, so callbacks may kill or add tweens in the
 * middle of a pass. Handles reach the engine through the tween's back pointer.
 */
#include "platform/anim/Tweens.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace rt {

namespace {

// "alpha" and "autoAlpha" write the same property, so a tween of one must take over from a tween
// of the other.
bool sameChannel(const std::string& a, const std::string& b) {
  auto channel = [](const std::string& n) -> const std::string& {
    static const std::string alpha = "alpha";
    return n == "autoAlpha" ? alpha : n;
  };
  return channel(a) == channel(b);
}

// The pointer may point into name, so it is valid only as long as that string lives unchanged.
const char* storedName(const std::string& name) { return name == "autoAlpha" ? "alpha" : name.c_str(); }

std::optional<double> readProp(const Tweenable& target, const std::string& name) {
  return target.getTweenProperty(storedName(name));
}

void writeProp(Tweenable& target, const std::string& name, double value) {
  target.setTweenProperty(storedName(name), value);
  if (name == "autoAlpha") target.setTweenProperty("visible", value > 0 ? 1 : 0);
}

// Halves go towards positive infinity: 2.5 gives 3 and -2.5 gives -2, where std::round would give
// -3.
double roundHalfUp(double v) { return std::floor(v + 0.5); }

}  // namespace

// ---- handles

bool TweenHandle::active() const {
  auto t = tween_.lock();
  return t && t->alive_;
}

void TweenHandle::kill() {
  // Only the flag changes here; the engine's list is left alone, so a callback may kill a tween
  // while update() is running.
  if (auto t = tween_.lock()) t->alive_ = false;
}

void TweenHandle::complete() {
  auto t = tween_.lock();
  if (t && t->alive_ && t->engine_) t->engine_->finish(*t);
}

double TweenHandle::timeLeft() const {
  auto t = tween_.lock();
  if (!t || !t->alive_ || !t->engine_) return 0;
  const double elapsed = (t->engine_->clock().now() - t->createdAt_) / 1000.0;
  // With delay 1 and duration 2, an endless tween 6 s after its creation is 5 s into its runs, 1 s
  // into the current one, and has 1 s left. During the delay the rest of the delay and one full
  // run are counted.
  if (t->repeat_ == Tween::FOREVER) {
    const double inRun = elapsed - t->delay_;
    if (inRun < 0) return -inRun + t->duration_;
    if (t->duration_ <= 0) return 0;
    return t->duration_ - std::fmod(inRun, t->duration_);
  }
  // repeat_ counts the runs after the first: delay 1, duration 2 and repeat 2 make 1 + 2 * 3 = 7
  // seconds.
  const double total = t->delay_ + t->duration_ * (t->repeat_ + 1);
  return std::max(0.0, total - elapsed);
}

// ---- engine

Tweens::~Tweens() {
  // A tween can outlive the engine while someone holds a locked pointer to it; the cleared back
  // pointer keeps a handle from calling into a destroyed engine.
  for (auto& t : tweens_) {
    t->alive_ = false;
    t->engine_ = nullptr;
  }
}

// Moves the callbacks and the owner out of options, so the caller's copy is used up. Negative
// delays and durations become 0, and any negative repeat count means endless. The tween does not
// run until add() puts it in the list.
Tweens::TweenPtr Tweens::make(const std::shared_ptr<Tweenable>& target, double seconds,
                              TweenOptions& options) {
  auto t = std::make_shared<Tween>();
  t->engine_ = this;
  t->target_ = target;
  t->targetKey_ = target.get();
  t->createdAt_ = clock_.now();
  t->delay_ = options.delaySeconds > 0 ? options.delaySeconds : 0;
  t->duration_ = seconds > 0 ? seconds : 0;
  t->repeat_ = options.repeats < 0 ? Tween::FOREVER : options.repeats;
  t->ease_ = options.easing;
  t->round_ = options.rounded;
  t->onUpdate_ = std::move(options.update);
  t->onComplete_ = std::move(options.complete);
  t->owner_ = std::move(options.ownedBy);
  t->overwrite_ = options.overwrites;
  return t;
}

// The given value lands in Track::to even when it is meant as a start value; from() and fromTo()
// move it across. An unknown label drops that one property and keeps the rest.
std::vector<Tween::Track> Tweens::resolve(const Tweenable& target, const TweenProps& props) const {
  std::vector<Tween::Track> tracks;
  for (const TweenProp& p : props) {
    Tween::Track track;
    track.name = p.name;
    track.to = p.value;
    if (!p.label.empty()) {
      auto frame = target.frameOfLabel(p.label);
      if (!frame) {
        std::fprintf(stderr, "tween: no frame labelled \"%s\"\n", p.label.c_str());
        continue;
      }
      track.to = *frame;
    }
    tracks.push_back(std::move(track));
  }
  return tracks;
}

TweenHandle Tweens::add(TweenPtr tween) {
  // Tells a tween emptied by overwrite() from one made without properties, which must not be
  // killed for having none.
  tween->hadTracks_ = !tween->tracks_.empty();
  tweens_.push_back(tween);
  return TweenHandle(tween);
}

// Takes away single tracks, not whole tweens: if x and y are moving and a new tween of x starts,
// the old one goes on with y. One that loses its last track dies without calling onComplete.
void Tweens::overwrite(const Tween& tween) {
  for (auto& other : tweens_) {
    // Only tweens already running give way; a later one waiting for its delay keeps its turn.
    if (!other->alive_ || !other->started_ || other->targetKey_ != tween.targetKey_ || other.get() == &tween)
      continue;
    auto& tracks = other->tracks_;
    std::erase_if(tracks, [&](const Tween::Track& old) {
      return std::any_of(tween.tracks_.begin(), tween.tracks_.end(),
                         [&](const Tween::Track& t) { return sameChannel(t.name, old.name); });
    });
    if (other->hadTracks_ && tracks.empty()) other->alive_ = false;
  }
}

TweenHandle Tweens::to(const std::shared_ptr<Tweenable>& target, double seconds, TweenProps to,
                       TweenOptions options) {
  if (!target) return {};
  auto t = make(target, seconds, options);
  t->tracks_ = resolve(*target, to);
  return add(std::move(t));
}

TweenHandle Tweens::from(const std::shared_ptr<Tweenable>& target, double seconds, TweenProps from,
                         TweenOptions options) {
  if (!target) return {};
  auto t = make(target, seconds, options);
  std::vector<Tween::Track> tracks;
  for (Tween::Track& track : resolve(*target, from)) {
    // The present value must be read before render() below writes the start value over it, since
    // it becomes the end of the tween.
    auto now = readProp(*target, track.name);
    if (!now) continue;
    track.from = track.to;
    track.to = *now;
    track.fromKnown = true;
    tracks.push_back(std::move(track));
  }
  t->tracks_ = std::move(tracks);
  // Shows the start values at once, but started_ stays false, so other tweens of the target give
  // way only after the delay.
  render(*t, *target, 0);
  return add(std::move(t));
}

TweenHandle Tweens::fromTo(const std::shared_ptr<Tweenable>& target, double seconds, TweenProps from,
                           TweenProps to, TweenOptions options) {
  if (!target) return {};
  auto t = make(target, seconds, options);
  auto starts = resolve(*target, from);
  auto ends = resolve(*target, to);
  for (Tween::Track& end : ends) {
    // Names are paired exactly. A property given only in the end list keeps fromKnown false and
    // gets its start value from start(); one given only in the start list is ignored.
    auto s =
        std::find_if(starts.begin(), starts.end(), [&](const Tween::Track& a) { return a.name == end.name; });
    if (s != starts.end()) {
      end.from = s->to;
      end.fromKnown = true;
    }
    t->tracks_.push_back(std::move(end));
  }
  render(*t, *target, 0);
  return add(std::move(t));
}

TweenHandle Tweens::delayedCall(double seconds, std::function<void()> fn, CallbackOwner owner) {
  TweenOptions options = TweenOptions().delay(seconds).onComplete(std::move(fn)).owner(std::move(owner));
  // The null target is what marks a delayed call: step() finishes it as soon as the delay has
  // passed, so the duration of 0 is never used.
  auto t = make(nullptr, 0, options);
  return add(std::move(t));
}

// Runs once, at the first step after the delay, so start values still unknown are read then and
// not when the tween was made.
void Tweens::start(Tween& tween, Tweenable& target) {
  tween.started_ = true;
  if (tween.overwrite_) overwrite(tween);
  std::erase_if(tween.tracks_, [&](Tween::Track& track) {
    if (track.fromKnown) return false;
    auto now = readProp(target, track.name);
    if (!now) return true;  // the target has no such property
    track.from = *now;
    track.fromKnown = true;
    return false;
  });
}

void Tweens::render(Tween& tween, Tweenable& target, double share) {
  for (const Tween::Track& track : tween.tracks_) {
    if (!track.fromKnown) continue;
    // The end value is written directly because from + (to - from) can miss it by a rounding
    // error.
    double v = share >= 1 ? track.to : tween.ease_.value(share, track.from, track.to - track.from);
    if (tween.round_ || track.name == "frame") v = roundHalfUp(v);
    writeProp(target, track.name, v);
  }
}

void Tweens::finish(Tween& tween) {
  if (!tween.alive_) return;
  // Cleared before any callback runs, so a callback that completes this same tween again returns
  // at the check above instead of calling onComplete twice.
  tween.alive_ = false;
  const bool hasTarget = tween.targetKey_ != nullptr;
  std::shared_ptr<Tweenable> target = tween.target_.lock();
  if (hasTarget && !target) return;  // its target has gone: nothing to write, nothing to call
  if (target) {
    // A tween completed during its delay has no start values yet. At share 1 render() uses only
    // the end value, so marking them known is enough to have it written.
    for (Tween::Track& track : tween.tracks_) track.fromKnown = true;
    render(tween, *target, 1);
  }
  if (!tween.owner_.allows()) return;
  if (target && tween.onUpdate_) tween.onUpdate_();
  if (tween.onComplete_) {
    // Moved to a local so that the function and what it captured are released after the call, even
    // if the tween object lives on.
    auto done = std::move(tween.onComplete_);
    done();
  }
}

void Tweens::step(Tween& tween, double now) {
  const bool hasTarget = tween.targetKey_ != nullptr;
  std::shared_ptr<Tweenable> target = tween.target_.lock();
  if (hasTarget && !target) {
    tween.alive_ = false;
    return;
  }
  const double elapsed = (now - tween.createdAt_) / 1000.0 - tween.delay_;
  if (elapsed < 0) return;
  if (!target) {  // a delayed call
    finish(tween);
    return;
  }
  // Comes before the end check, so a tween of duration 0 also takes its properties over from the
  // running ones.
  if (!tween.started_) start(tween, *target);
  const double d = tween.duration_;
  const bool forever = tween.repeat_ == Tween::FOREVER;
  // Endless needs its own case: FOREVER is -1, so the product would be 0 and the tween would end
  // at once.
  const double total = forever ? INFINITY : d * (tween.repeat_ + 1);
  if (elapsed >= total) {
    finish(tween);
    return;
  }
  double share = 1;
  // Each run begins again at 0: with duration 2 and repeat 1, 3 s gives share 0.5 of the second
  // run. The total of 4 s was caught above, so the last run does not wrap back to its start.
  if (d > 0) share = std::fmod(elapsed, d) / d;
  render(tween, *target, share);
  if (tween.onUpdate_ && tween.owner_.allows()) tween.onUpdate_();
}

void Tweens::update() {
  const double now = clock_.now();
  // Callbacks may add to tweens_ or compact it, so the loop walks a copy. The copy also keeps each
  // tween alive through its step, and the flag test skips those killed earlier in the same pass.
  const std::vector<TweenPtr> snapshot = tweens_;
  for (const TweenPtr& t : snapshot)
    if (t->alive_) step(*t, now);
  compact();
}

void Tweens::killTweensOf(const Tweenable* target, bool complete) {
  if (!target) return;
  killTweensWhere([target](const Tweenable& t) { return &t == target; }, complete);
}

void Tweens::killTweensWhere(const std::function<bool(const Tweenable&)>& pick, bool complete) {
  const std::vector<TweenPtr> snapshot = tweens_;
  for (const TweenPtr& t : snapshot) {
    // Delayed calls have no target key and are left alone here.
    if (!t->alive_ || !t->targetKey_) continue;
    auto target = t->target_.lock();
    if (!target) {
      t->alive_ = false;
      continue;
    }
    if (!pick(*target)) continue;
    if (complete)
      finish(*t);
    else
      t->alive_ = false;
  }
  compact();
}

void Tweens::completeAll() {
  std::vector<TweenPtr> running;
  // With the list swapped out, whatever the completions start collects in the empty tweens_, apart
  // from the tweens being finished, and can be killed below.
  running.swap(tweens_);
  for (const TweenPtr& t : running) finish(*t);
  // Whatever those completions started is killed too.
  for (const TweenPtr& t : tweens_) t->alive_ = false;
  tweens_.clear();
}

void Tweens::killAll() {
  // The flags matter even though the list is cleared: an update() in progress still holds its copy
  // and would go on stepping these tweens.
  for (const TweenPtr& t : tweens_) t->alive_ = false;
  tweens_.clear();
}

bool Tweens::isTweening(const Tweenable* target) const {
  return std::any_of(tweens_.begin(), tweens_.end(), [target](const TweenPtr& t) {
    // The expiry test guards against a new object at the address of a destroyed target. It also
    // rules out delayed calls when target is null. Tweens still in their delay do count.
    return t->alive_ && t->targetKey_ == target && !t->target_.expired();
  });
}

std::vector<TweenHandle> Tweens::tweensOf(const Tweenable* target) const {
  std::vector<TweenHandle> out;
  for (const TweenPtr& t : tweens_)
    if (t->alive_ && t->targetKey_ == target && !t->target_.expired()) out.emplace_back(t);
  return out;
}

std::size_t Tweens::count() const {
  // Killed tweens may stay in the list until the next compact(), so its size would be too high.
  return std::count_if(tweens_.begin(), tweens_.end(), [](const TweenPtr& t) { return t->alive_; });
}

void Tweens::compact() {
  std::erase_if(tweens_, [](const TweenPtr& t) { return !t->alive_; });
}

}  // namespace rt
