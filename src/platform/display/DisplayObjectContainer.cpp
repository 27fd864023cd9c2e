/*
 * Keeps the ordered child list and the parent links in step, and measures and hit-tests the
 * children through that list. Adding and removing run listeners in the middle of the work, so the
 * parent link is looked at again after them. A removal sends its events while the child is still
 * in place, then goes through detach, which erases it and leaves its footprint to the renderer.
 * Reordering sends no events and only marks the moved children.
 */
#include "platform/display/DisplayObjectContainer.hpp"

#include <algorithm>

namespace rt {

// Children can outlive the container through shares held elsewhere, and their parent link is a raw
// pointer, so it is cleared here.
DisplayObjectContainer::~DisplayObjectContainer() {
  for (auto& child : children_)
    if (child->parent_ == this) child->parent_ = nullptr;
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::addChild(std::shared_ptr<DisplayObject> child) {
  if (!child) return nullptr;
  int index = numChildren();
  // A child already here only moves, so its last index is one lower: with 3 children it goes to 2,
  // while a new child goes to 3.
  if (child->parent_ == this) --index;
  return addChildAt(std::move(child), index);
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::addChildAt(std::shared_ptr<DisplayObject> child,
                                                                  int index) {
  if (!child || child.get() == this) return nullptr;
  // No cycles: the child may not be this container or one of its ancestors.
  for (const DisplayObject* p = this; p; p = p->parent_)
    if (p == child.get()) return nullptr;
  if (child->parent_ == this) {
    if (index < 0 || index >= numChildren()) return nullptr;
    setChildIndex(child, index);
    return child;
  }
  if (index < 0 || index > numChildren()) return nullptr;
  if (child->parent_) {
    child->parent_->removeChild(child.get());
    // A listener of the removal may have placed it somewhere else, or changed this list.
    if (child->parent_) return nullptr;
    // Listeners may have shortened this list, and an insert past its end would be undefined.
    index = std::min(index, numChildren());
  }
  children_.insert(children_.begin() + index, child);
  child->parent_ = this;
  child->markLookChanged();
  Event added(Event::ADDED, true);
  child->dispatchEvent(added);
  // A listener of the added event may have moved the child away, so the link is tested again.
  if (onStage_ && child->parent_ == this) child->setOnStage(true);
  return child;
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChild(
    const std::shared_ptr<DisplayObject>& child) {
  return removeChild(child.get());
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChild(DisplayObject* child) {
  if (!child || child->parent_ != this) return nullptr;
  auto it = std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == child; });
  if (it == children_.end()) return nullptr;
  // This share keeps the child alive through its listeners and after the list lets go of it.
  auto keep = *it;
  Event removed(Event::REMOVED, true);
  // Sent before the detach, because the bubble phase needs the parent link to climb.
  keep->dispatchEvent(removed);
  if (keep->onStage_) keep->setOnStage(false);
  detach(keep.get());
  return keep;
}

void DisplayObjectContainer::detach(DisplayObject* child) {
  auto it = std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == child; });
  if (it == children_.end()) return;
  // What the child covered is drawn again without it; a long list (children leaving a container
  // that is not drawn) is folded into one rectangle.
  Footprint& left = (*it)->footprint_;
  if (left.shown && footprint_.shown && !left.empty()) {
    // With 16 entries waiting, the next one first folds them into their union, so the list then
    // holds 2. Rectangles 0..10 and 20..30 fold to 0..30, gap included.
    if (vacated_.size() >= 16) {
      Footprint& all = vacated_.front();
      for (const auto& f : vacated_) {
        all.x0 = std::min(all.x0, f.x0), all.y0 = std::min(all.y0, f.y0);
        all.x1 = std::max(all.x1, f.x1), all.y1 = std::max(all.y1, f.y1);
      }
      vacated_.resize(1);
    }
    vacated_.push_back(left);
  }
  // Otherwise a child moved on before the renderer measures it again would leave the same area a
  // second time.
  left.shown = false;
  if ((*it)->parent_ == this) (*it)->parent_ = nullptr;
  children_.erase(it);
  contentStamp_ = changeClock_;
  markAncestors(parent_);
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChildAt(int index) {
  if (index < 0 || index >= numChildren()) return nullptr;
  return removeChild(children_[index].get());
}

void DisplayObjectContainer::removeChildren() {
  while (!children_.empty()) {
    auto last = children_.back();
    // removeChild refuses a child whose parent link does not point here; detach then erases it
    // directly, so the loop cannot stick on it.
    if (!removeChild(last.get())) detach(last.get());
  }
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::getChildAt(int index) const {
  if (index < 0 || index >= numChildren()) return nullptr;
  return children_[index];
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::getChildByName(std::string_view name) const {
  for (const auto& c : children_)
    if (c->name() == name) return c;
  return nullptr;
}

int DisplayObjectContainer::getChildIndex(const DisplayObject* child) const {
  for (int i = 0; i < numChildren(); ++i)
    if (children_[i].get() == child) return i;
  return -1;
}

bool DisplayObjectContainer::setChildIndex(const std::shared_ptr<DisplayObject>& child, int index) {
  int from = getChildIndex(child.get());
  if (from < 0 || index < 0 || index >= numChildren()) return false;
  if (from == index) return true;
  auto keep = children_[from];
  children_.erase(children_.begin() + from);
  // The index counts in the list without the child: moving A to 2 in A, B, C leaves B, C, then
  // gives B, C, A.
  children_.insert(children_.begin() + index, keep);
  // Only where the moved child lies does the order show.
  keep->markLookChanged();
  return true;
}

bool DisplayObjectContainer::swapChildren(const std::shared_ptr<DisplayObject>& a,
                                          const std::shared_ptr<DisplayObject>& b) {
  int ia = getChildIndex(a.get()), ib = getChildIndex(b.get());
  if (ia < 0 || ib < 0) return false;
  if (ia == ib) return true;
  std::swap(children_[ia], children_[ib]);
  children_[ia]->markLookChanged();
  children_[ib]->markLookChanged();
  return true;
}

bool DisplayObjectContainer::contains(const DisplayObject* object) const {
  for (const DisplayObject* o = object; o; o = o->parent_)
    if (o == this) return true;
  return false;
}

std::optional<Rect> DisplayObjectContainer::contentBounds(const Matrix& m) const {
  BoundsBuilder bb;
  if (auto own = ownContentBounds(m)) bb.add(*own);
  // The combined matrix goes down to the drawing itself; turning a finished rectangle instead
  // would give looser bounds under rotation. Hidden children count too.
  for (const auto& c : children_)
    if (auto r = c->contentBounds(m * c->matrix())) bb.add(*r);
  if (bb.empty()) return std::nullopt;
  return bb.rect();
}

bool DisplayObjectContainer::hitTestLocal(const Point& local) const {
  for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
    const auto& c = *it;
    // A scale of 0 makes the determinant 0, and such a matrix has no inverse to bring the point
    // into the child's coordinates.
    if (!c->visible() || c->isMask() || c->matrix().determinant() == 0) continue;
    Point p = c->matrix().inverted().transformPoint(local);
    if (c->hitTestLocal(p) && c->insideMask(p)) return true;
  }
  return ownContentHit(local);
}

}  // namespace rt
