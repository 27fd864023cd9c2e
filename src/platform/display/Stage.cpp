/*
 * Drives the display tree: steps its clips, broadcasts frame and activation events, and turns
 * pointer positions into mouse, roll and swipe events. A move, press or release stores the
 * position, finds the target with hitTarget, lets updateRollOver refresh button looks and roll
 * events, and then sends its own event. overTarget_ and overChain_ hold what the next roll-over is
 * compared with. Listeners and frame scripts may change the tree, so stepping and broadcasting
 * first collect weak references and check each object again before using it.
 */
#include "platform/display/Stage.hpp"

#include <algorithm>
#include <cmath>

#include "platform/display/MovieClip.hpp"
#include "platform/display/SimpleButton.hpp"
#include "platform/display/SwipeEvent.hpp"

namespace rt {

namespace {

// Content means something visible was hit that takes no pointer itself, so the search stops there
// and an enclosing container may claim it.
enum class HitKind { Miss, Content, Target };
struct Hit {
  HitKind kind = HitKind::Miss;
  DisplayObject* target = nullptr;
};

// Every container is a plain container or a sprite (clips included): the kind says so without
// a cast, and this walk runs over the whole tree every frame.
bool isContainer(const DisplayObject& o) {
  const DisplayKind kind = o.displayKind();
  return kind == DisplayKind::Container || kind == DisplayKind::Sprite;
}

// Visits a parent before its children, and siblings from back to front.
template <typename F>
void forEachInTree(const std::shared_ptr<DisplayObject>& root, F&& f) {
  f(root);
  if (isContainer(*root))
    for (const auto& child : static_cast<DisplayObjectContainer&>(*root).children()) forEachInTree(child, f);
}

}  // namespace

// Finds the object that takes the pointer at `local` (in o's coordinates). Non-interactive
// content (shapes, bitmaps) counts for the nearest container that takes the pointer; an object
// that takes no pointer lets it through to what lies below.
class StageHitSearch {
 public:
  static Hit find(DisplayObject& o, const Point& local) {
    if (!o.visible() || o.isMask() || !o.insideMask(local)) return {};
    auto* c = isContainer(o) ? static_cast<DisplayObjectContainer*>(&o) : nullptr;
    if (!c) {
      if (!o.hitTestLocal(local)) return {};
      if (!o.isInteractive()) return {HitKind::Content, nullptr};
      // A leaf with the mouse switched off is a miss, not content, so objects below it can still
      // be hit.
      return o.mouseEnabled() ? Hit{HitKind::Target, &o} : Hit{};
    }
    bool content = false;
    if (c->mouseChildren()) {
      const auto& kids = c->children();
      // Children are tried from front to back, since the last one is drawn on top.
      for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        if ((*it)->matrix().determinant() == 0) continue;  // squashed flat: covers nothing
        Point p = (*it)->matrix().inverted().transformPoint(local);
        Hit h = find(**it, p);
        if (h.kind == HitKind::Target) return h;
        if (h.kind == HitKind::Content) {
          content = true;
          // Content hides the siblings below it, so the search ends here and the container itself
          // becomes the candidate.
          break;
        }
      }
      if (!content) content = c->ownContentHit(local);
    } else {
      // With mouseChildren off the children still count as area, but the container is the only
      // possible target.
      content = c->hitTestLocal(local);
    }
    if (content && c->mouseEnabled()) return {HitKind::Target, c};
    return {};
  }
};

std::shared_ptr<Stage> Stage::create(double designWidth, double designHeight) {
  return std::make_shared<Stage>(designWidth, designHeight);
}

Stage::Stage(double designWidth, double designHeight)
    : designWidth_(designWidth),
      designHeight_(designHeight),
      screenWidth_(static_cast<int>(designWidth)),
      screenHeight_(static_cast<int>(designHeight)) {
  // The stage is the root, so it counts as on stage from the start without being added to
  // anything.
  onStage_ = true;
}

double Stage::stageWidth() const {
  return scaleMode_ == StageScaleMode::NoScale ? screenWidth_ : designWidth_;
}
double Stage::stageHeight() const {
  return scaleMode_ == StageScaleMode::NoScale ? screenHeight_ : designHeight_;
}

void Stage::setScreenSize(int width, int height) {
  // At least one pixel each way, so screenMatrix never scales to zero and screenToStage can invert
  // it.
  screenWidth_ = std::max(1, width);
  screenHeight_ = std::max(1, height);
  Event e(Event::RESIZE);
  dispatchEvent(e);
}

void Stage::setScaleMode(StageScaleMode mode) { scaleMode_ = mode; }

Matrix Stage::screenMatrix() const {
  double sx = screenWidth_ / designWidth_, sy = screenHeight_ / designHeight_;
  switch (scaleMode_) {
    case StageScaleMode::ExactFit:
      return Matrix::scaling(sx, sy);
    case StageScaleMode::ShowAll: {
      // The smaller scale fits the whole design and the rest is split into equal margins: 800x600
      // on a 1000x600 screen gives scale 1 and 100 pixels left and right.
      double s = std::min(sx, sy);
      return Matrix(s, 0, 0, s, (screenWidth_ - designWidth_ * s) / 2,
                    (screenHeight_ - designHeight_ * s) / 2);
    }
    case StageScaleMode::NoScale:
      break;
  }
  return Matrix();
}

Point Stage::screenToStage(const Point& screen) const {
  return screenMatrix().inverted().transformPoint(screen);
}

void Stage::advanceFrame() {
  ++frameCount_;
  // The clips on stage now, in the tree's order (a clip a script adds meanwhile steps from the
  // next frame on); the list's room is kept from frame to frame.
  std::vector<std::weak_ptr<MovieClip>> clips;
  clips.swap(clips_);
  clips.clear();
  forEachInTree(self(), [&](const std::shared_ptr<DisplayObject>& o) {
    if (o->displayKind() != DisplayKind::Sprite || !dynamic_cast<MovieClip*>(o.get())) return;
    clips.push_back(std::static_pointer_cast<MovieClip>(o));
  });
  // A script of an earlier clip may have removed or destroyed a later one, which is then skipped.
  for (auto& weak : clips)
    if (auto clip = weak.lock(); clip && clip->onStage()) clip->advanceFrame();
  clips.clear();
  clips_.swap(clips);
  // Sent after every collected clip has stepped, so listeners find the clips on their new frames.
  broadcast(Event::ENTER_FRAME);
  // Things move under a still pointer too: a layer fading in over a button takes it away.
  if (pointerInside_) updateRollOver(hitTarget(pointer_.x, pointer_.y));
}

void Stage::broadcast(const char* type) {
  // Collected before the first dispatch, because a listener that adds or removes children would
  // upset a walk in progress.
  std::vector<std::weak_ptr<DisplayObject>> listeners;
  forEachInTree(self(), [&](const std::shared_ptr<DisplayObject>& o) {
    if (o->hasEventListener(type)) listeners.push_back(o);
  });
  for (auto& weak : listeners) {
    auto o = weak.lock();
    if (!o || !o->onStage()) continue;
    Event e(type);
    o->dispatchEvent(e);
  }
}

void Stage::activate() { broadcast(Event::ACTIVATE); }
void Stage::deactivate() { broadcast(Event::DEACTIVATE); }

std::shared_ptr<DisplayObject> Stage::hitTarget(double x, double y) {
  Point p{x, y};
  const auto& kids = children();
  for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
    if ((*it)->matrix().determinant() == 0) continue;
    Hit h = StageHitSearch::find(**it, (*it)->matrix().inverted().transformPoint(p));
    if (h.kind == HitKind::Target) return h.target->self();
    // Plain content directly on the stage hides what is below it, and the stage itself becomes the
    // target.
    if (h.kind == HitKind::Content) break;
  }
  return self();
}

std::vector<std::weak_ptr<DisplayObject>> Stage::ancestry(const std::shared_ptr<DisplayObject>& object) {
  std::vector<std::weak_ptr<DisplayObject>> chain;
  // Runs from the object itself up to the root, innermost first.
  for (DisplayObject* o = object.get(); o; o = o->parent_) chain.push_back(o->self());
  return chain;
}

void Stage::sendMouse(const std::shared_ptr<DisplayObject>& target, const char* type, bool bubbles,
                      const std::shared_ptr<DisplayObject>& related) {
  if (!target) return;
  MouseEvent e(type, bubbles, pointer_.x, pointer_.y);
  e.setButtonDown(pointerDown_);
  e.setRelatedObject(related);
  target->dispatchEvent(e);
}

void Stage::updateRollOver(const std::shared_ptr<DisplayObject>& target) {
  auto oldTarget = overTarget_.lock();
  std::vector<std::shared_ptr<DisplayObject>> oldChain, newChain;
  for (auto& w : overChain_)
    if (auto o = w.lock()) oldChain.push_back(o);
  if (target)
    for (auto& w : ancestry(target))
      if (auto o = w.lock()) newChain.push_back(o);
  auto inChain = [](const std::vector<std::shared_ptr<DisplayObject>>& chain, const DisplayObject* o) {
    return std::any_of(chain.begin(), chain.end(), [o](const auto& c) { return c.get() == o; });
  };
  // The new state is stored before any event goes out, so a listener that leads back into this
  // method compares against the new target and not the old one.
  overChain_.clear();
  for (auto& o : newChain) overChain_.push_back(o);
  overTarget_ = target;

  // Buttons show up, over or down by where the pointer is and where the press began.
  auto press = pressTarget_.lock();
  // A button shows down only if the press began on it: dragging off brings back up, dragging on
  // again shows down, and a press begun elsewhere shows just over.
  auto refreshButton = [&](const std::shared_ptr<DisplayObject>& o) {
    if (auto* b = dynamic_cast<SimpleButton*>(o.get()))
      b->pointerChanged(inChain(newChain, b), pointerDown_ && press.get() == b);
  };
  for (auto& o : oldChain) refreshButton(o);
  for (auto& o : newChain) refreshButton(o);
  if (press) refreshButton(press);

  // Returns only after the buttons are refreshed, so pressing or releasing without a change of
  // target still changes the look.
  if (oldTarget == target) return;
  if (oldTarget) sendMouse(oldTarget, MouseEvent::MOUSE_OUT, true, target);
  // Only objects the pointer really left get ROLL_OUT, innermost first. Moving between two
  // children of one sprite sends that sprite neither roll event.
  for (auto& o : oldChain)
    if (!inChain(newChain, o.get())) sendMouse(o, MouseEvent::ROLL_OUT, false, target);
  if (target) sendMouse(target, MouseEvent::MOUSE_OVER, true, oldTarget);
  // Entered objects hear ROLL_OVER from the outermost inwards.
  for (auto it = newChain.rbegin(); it != newChain.rend(); ++it)
    if (!inChain(oldChain, it->get())) sendMouse(*it, MouseEvent::ROLL_OVER, false, oldTarget);
}

void Stage::pointerMove(double x, double y) {
  pointer_ = {x, y};
  pointerInside_ = true;
  auto target = hitTarget(x, y);
  updateRollOver(target);
  sendMouse(target, MouseEvent::MOUSE_MOVE, true);
}

void Stage::pointerDown(double x, double y) {
  pointer_ = {x, y};
  pointerInside_ = true;
  auto target = hitTarget(x, y);
  // Set before updateRollOver, so the button already shows its down look when MOUSE_DOWN is heard.
  pointerDown_ = true;
  pressTarget_ = target;
  pressPoint_ = pointer_;
  updateRollOver(target);
  sendMouse(target, MouseEvent::MOUSE_DOWN, true);
}

void Stage::pointerUp(double x, double y) {
  pointer_ = {x, y};
  auto target = hitTarget(x, y);
  auto press = pressTarget_.lock();
  bool wasDown = pointerDown_;
  // The press is cleared before any event goes out, so buttons leave their down look first; the
  // locals keep it for the click and the swipe.
  pointerDown_ = false;
  pressTarget_.reset();
  updateRollOver(target);

  MouseEvent up(MouseEvent::MOUSE_UP, true, x, y);
  target->dispatchEvent(up);
  if (up.isPropagationStopped() && target.get() != this) {
    // The stage hears every release, even one that a listener below kept to itself.
    MouseEvent own(MouseEvent::MOUSE_UP, true, x, y);
    dispatchEvent(own);
  }
  // A click needs press and release on the same object, so dragging off before letting go sends
  // none.
  if (wasDown && press && press == target) sendMouse(target, MouseEvent::CLICK, true);

  if (gestureMode_ && wasDown) {
    double dx = x - pressPoint_.x, dy = y - pressPoint_.y;
    if (std::max(std::fabs(dx), std::fabs(dy)) >= swipeMinDistance_) {
      int ox = 0, oy = 0;
      // The longer axis gives the direction and a tie goes to horizontal: a drag of (-120, 30)
      // that is long enough becomes (-1, 0).
      if (std::fabs(dy) > std::fabs(dx))
        oy = dy > 0 ? 1 : -1;
      else
        ox = dx > 0 ? 1 : -1;
      SwipeEvent swipe(ox, oy, pressPoint_.x, pressPoint_.y);
      // Listeners of the release may have taken the pressed object off the stage; the stage then
      // gets the swipe.
      auto swipeTarget = press && press->onStage() ? press : self();
      swipeTarget->dispatchEvent(swipe);
    }
  }
}

// The press is left as it is, so coming back and releasing on the same object still clicks.
void Stage::pointerLeave() {
  pointerInside_ = false;
  updateRollOver(nullptr);
}

bool Stage::handCursor() const {
  // Goes from the target up through its ancestors, so a sprite in button mode gives the hand over
  // all its children.
  for (auto& w : overChain_) {
    auto o = w.lock();
    if (!o) continue;
    if (auto* b = dynamic_cast<SimpleButton*>(o.get()); b && b->useHandCursor()) return true;
    if (o->buttonMode()) return true;
  }
  return false;
}

}  // namespace rt
