/*
 * Keeps a display object's transform, look, mask and stage state, and carries events along its
 * chain of parents. A setter that changes something stamps the object with the change clock and
 * its ancestors' content with the same tick. Global matrix, alpha and colour are worked out on
 * demand by walking up the parents, so no cached copy can go stale here. The transform, alpha and
 * colour setters also note in scripted_ when they are called outside timeline writing.
 */
#include "platform/display/DisplayObject.hpp"

#include <cmath>

#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/display/Stage.hpp"

namespace rt {

DisplayObject::DisplayObject() = default;

DisplayObject::~DisplayObject() {
  // The mask outlives its owner: when it serves no one else any more it shows again, as when the
  // owner lets it go by setMask.
  if (mask_) {
    --mask_->maskOwners_;
    mask_->markLookChanged();
  }
}

void DisplayObject::setX(double v) {
  // Noted before the equality test, so writing the value already held still counts as scripted.
  // The other setters that note scripted_ keep this order.
  if (!timelineWriting_) scripted_.transform = true;
  if (x_ == v) return;
  x_ = v;
  markLookChanged();
}
void DisplayObject::setY(double v) {
  if (!timelineWriting_) scripted_.transform = true;
  if (y_ == v) return;
  y_ = v;
  markLookChanged();
}
void DisplayObject::setScaleX(double v) {
  if (!timelineWriting_) scripted_.transform = true;
  if (scaleX_ == v) return;
  scaleX_ = v;
  markLookChanged();
}
void DisplayObject::setScaleY(double v) {
  if (!timelineWriting_) scripted_.transform = true;
  if (scaleY_ == v) return;
  scaleY_ = v;
  markLookChanged();
}
void DisplayObject::setRotation(double degrees) {
  // Brings the angle into -180..180: 270 becomes -90, -190 becomes 170 and 540 becomes 180. Both
  // 180 and -180 stay as they are.
  double r = std::fmod(degrees, 360.0);
  if (r > 180) r -= 360;
  if (r < -180) r += 360;
  if (!timelineWriting_) scripted_.transform = true;
  if (rotation_ == r) return;
  rotation_ = r;
  markLookChanged();
}
void DisplayObject::setAlpha(double v) {
  if (!timelineWriting_) scripted_.alpha = true;
  if (alpha_ == v) return;
  alpha_ = v;
  markLookChanged();
}
void DisplayObject::setColorTransform(const ColorTransform& ct) {
  if (!timelineWriting_) scripted_.color = true;
  if (colorTransform_ == ct) return;
  colorTransform_ = ct;
  markLookChanged();
}
// Visibility, blend mode and bitmap caching leave no note in scripted_, unlike the setters above.
void DisplayObject::setVisible(bool v) {
  if (visible_ == v) return;
  visible_ = v;
  markLookChanged();
}
void DisplayObject::setBlendMode(BlendMode m) {
  if (blendMode_ == m) return;
  blendMode_ = m;
  markLookChanged();
}
void DisplayObject::setCacheAsBitmap(bool v) {
  if (cacheAsBitmap_ == v) return;
  cacheAsBitmap_ = v;
  markLookChanged();
}

// For a change in what the object holds, such as its pixels. markLookChanged() is for how it is
// shown and leaves the object's own contentStamp_ alone; to the ancestors both are a change of
// content.
void DisplayObject::markChanged() {
  changeStamp_ = changeClock_;
  contentStamp_ = changeClock_;
  markAncestors(parent_);
}

void DisplayObject::markLookChanged() {
  changeStamp_ = changeClock_;
  lookStamp_ = changeClock_;
  markAncestors(parent_);
}

void DisplayObject::markAncestors(DisplayObject* from) {
  // Stops at the first ancestor already stamped in this tick, since those above it were stamped
  // along with it. This keeps many changes in one tick cheap. A new parent link made within a tick
  // needs its own marking for this to hold.
  for (DisplayObject* p = from; p && p->contentStamp_ != changeClock_; p = p->parent_)
    p->contentStamp_ = changeClock_;
}

Matrix DisplayObject::matrix() const { return Matrix::fromParts(x_, y_, scaleX_, scaleY_, rotation_); }

void DisplayObject::setMatrix(const Matrix& m) {
  setX(m.tx);
  setY(m.ty);
  // Splits the matrix into scales and a rotation; any skew is lost. A negative determinant means
  // mirroring, which is put into scaleY: a = -1, d = 1 gives scaleX 1, scaleY -1 and rotation 180.
  double sx = std::hypot(m.a, m.b);
  double sy = std::hypot(m.c, m.d);
  if (m.determinant() < 0) sy = -sy;
  setScaleX(sx);
  setScaleY(sy);
  setRotation(std::atan2(m.b, m.a) * 180.0 / 3.14159265358979323846);
}

Matrix DisplayObject::concatenatedMatrix() const {
  Matrix m = matrix();
  // Each parent goes on the left, so a point passes through the object's own matrix first and the
  // top ancestor's last.
  for (const DisplayObjectContainer* p = parent_; p; p = p->parent_) m = p->matrix() * m;
  return m;
}

double DisplayObject::concatenatedAlpha() const {
  double a = alpha_;
  for (const DisplayObjectContainer* p = parent_; p; p = p->parent_) a *= p->alpha_;
  return a;
}

ColorTransform DisplayObject::concatenatedColorTransform() const {
  ColorTransform ct = colorTransform_;
  // The order matters because of the offsets: the child's transform applies first, then the
  // parent's over its result.
  for (const DisplayObjectContainer* p = parent_; p; p = p->parent_) ct = p->colorTransform_.concat(ct);
  return ct;
}

void DisplayObject::setMask(std::shared_ptr<DisplayObject> m) {
  // An object cannot mask itself, and setting the same mask again must not change the count.
  if (m.get() == this || m == mask_) return;
  // The old mask shows again and the new one stops showing.
  if (mask_) {
    // This is a count and not a flag because one object may mask several others; it stays a mask
    // until the last of them lets go.
    --mask_->maskOwners_;
    mask_->markLookChanged();
  }
  mask_ = std::move(m);
  if (mask_) {
    ++mask_->maskOwners_;
    mask_->markLookChanged();
  }
  markLookChanged();
}

std::shared_ptr<DisplayObject> DisplayObject::self() const {
  // Null when no shared_ptr owns the object, which includes the time its destructor runs.
  return std::const_pointer_cast<DisplayObject>(weak_from_this().lock());
}

const DisplayObject* DisplayObject::topAncestor() const {
  const DisplayObject* o = this;
  while (o->parent_) o = o->parent_;
  return o;
}

std::shared_ptr<DisplayObjectContainer> DisplayObject::parent() const {
  if (!parent_) return nullptr;
  return std::static_pointer_cast<DisplayObjectContainer>(parent_->self());
}

std::shared_ptr<Stage> DisplayObject::stage() const {
  // An object counts as on a stage only if its topmost ancestor is one; a detached tree gives
  // null. The stage itself returns itself.
  auto* s = dynamic_cast<const Stage*>(topAncestor());
  if (!s) return nullptr;
  return std::static_pointer_cast<Stage>(s->self());
}

std::shared_ptr<DisplayObject> DisplayObject::root() const { return topAncestor()->self(); }

Point DisplayObject::localToGlobal(const Point& p) const { return concatenatedMatrix().transformPoint(p); }

Point DisplayObject::globalToLocal(const Point& p) const {
  return concatenatedMatrix().inverted().transformPoint(p);
}

Rect DisplayObject::getBounds(const DisplayObject* space) const {
  Matrix m;
  // Goes from own coordinates to global ones and from there into those of `space`. Null or the
  // object itself leaves the identity, so the bounds are in own coordinates.
  if (space && space != this) m = space->concatenatedMatrix().inverted() * concatenatedMatrix();
  if (auto r = contentBounds(m)) return *r;
  // Without content, the answer is an empty rectangle at the object's origin.
  Point o = m.transformPoint({0, 0});
  return Rect(o.x, o.y, 0, 0);
}

double DisplayObject::width() const {
  // Measured in the parent's coordinates, so rotation counts: content of 100 x 50 turned by 90
  // degrees has width 50.
  auto r = contentBounds(matrix());
  return r ? r->width : 0;
}

double DisplayObject::height() const {
  auto r = contentBounds(matrix());
  return r ? r->height : 0;
}

void DisplayObject::setWidth(double w) {
  double current = width();
  if (current > 0 && scaleX_ != 0) {
    // Scales in proportion and keeps a mirrored object mirrored: width 50 at scaleX 0.5, set to
    // 200, gives scaleX 2.
    setScaleX(scaleX_ * w / current);
    return;
  }
  // A scale of 0 leaves no ratio to work from, so the content is measured at scale 1 with the same
  // rotation. Content without width leaves the scale untouched.
  auto own = contentBounds(Matrix::rotationDegrees(rotation_));
  if (own && own->width > 0) setScaleX(w / own->width);
}

void DisplayObject::setHeight(double h) {
  double current = height();
  if (current > 0 && scaleY_ != 0) {
    setScaleY(scaleY_ * h / current);
    return;
  }
  auto own = contentBounds(Matrix::rotationDegrees(rotation_));
  if (own && own->height > 0) setScaleY(h / own->height);
}

bool DisplayObject::hitTestPoint(double stageX, double stageY, bool shapeFlag) const {
  if (!shapeFlag) {
    Rect r = getBounds(topAncestor());
    // The right edge counts as a hit over the full height, both corners included.
    return r.contains(stageX, stageY) || (stageX == r.right() && stageY >= r.y && stageY <= r.bottom());
  }
  // A scale of 0 makes the matrix impossible to invert; such an object is not hit.
  if (concatenatedMatrix().determinant() == 0) return false;
  return hitTestLocal(globalToLocal({stageX, stageY}));
}

std::optional<Rect> DisplayObject::contentBounds(const Matrix&) const { return std::nullopt; }

bool DisplayObject::hitTestLocal(const Point&) const { return false; }

bool DisplayObject::dispatchEvent(Event& event) {
  // Hold everything on the path while listeners run: they may take objects off the list.
  auto me = self();
  std::vector<std::shared_ptr<DisplayObject>> path;  // parent first, up to the top
  // The route is fixed here, so listeners that move objects do not change who hears this event.
  for (DisplayObjectContainer* p = parent_; p; p = p->parent_) {
    auto sp = p->self();
    if (sp) path.push_back(std::move(sp));
  }
  beginDispatch(event, this);
  setPhase(event, Event::Phase::Capturing);
  // Runs from the top ancestor down to the parent. A stop takes effect between objects, and the
  // target and bubbling steps test it again.
  for (auto it = path.rbegin(); it != path.rend() && !event.isPropagationStopped(); ++it)
    (*it)->notifyListeners(event, true);
  if (!event.isPropagationStopped()) {
    setPhase(event, Event::Phase::AtTarget);
    notifyListeners(event, false);
  }
  if (event.bubbles()) {
    setPhase(event, Event::Phase::Bubbling);
    for (auto it = path.begin(); it != path.end() && !event.isPropagationStopped(); ++it)
      (*it)->notifyListeners(event, false);
  }
  setPhase(event, Event::Phase::None);
  event.currentTarget_ = nullptr;
  return !event.isDefaultPrevented();
}

bool DisplayObject::willTrigger(const std::string& type) const {
  // Ancestors count too, since their listeners can hear the event while it is captured or bubbles.
  for (const DisplayObject* o = this; o; o = o->parent_)
    if (o->hasEventListener(type)) return true;
  return false;
}

void DisplayObject::setOnStage(bool on) {
  if (onStage_ == on) return;
  // Set before the event goes out, so listeners see the new state and a nested call with the same
  // value returns at once.
  onStage_ = on;
  // A listener may drop the last other reference, and the members are still used after the
  // dispatch.
  auto keep = self();
  Event e(on ? Event::ADDED_TO_STAGE : Event::REMOVED_FROM_STAGE);
  dispatchEvent(e);
  if (auto* c = dynamic_cast<DisplayObjectContainer*>(this)) {
    // A copy, because listeners may add or remove children during the loop. A child is passed over
    // if it has left this parent or already has the state, and also once a listener has switched
    // this object back.
    auto kids = c->children_;
    for (auto& k : kids)
      if (k->parent_ == c && k->onStage_ != on && onStage_ == on) k->setOnStage(on);
  }
}

std::optional<double> DisplayObject::getTweenProperty(std::string_view name) const {
  if (name == "x") return x_;
  if (name == "y") return y_;
  if (name == "scaleX") return scaleX_;
  if (name == "scaleY") return scaleY_;
  // Reads scaleX alone, even when scaleY differs.
  if (name == "scale") return scaleX_;
  if (name == "rotation") return rotation_;
  if (name == "alpha") return alpha_;
  if (name == "visible") return visible_ ? 1.0 : 0.0;
  if (name == "width") return width();
  if (name == "height") return height();
  return std::nullopt;
}

// Takes the same names as getTweenProperty() and returns false for others. For "visible" any value
// but 0 shows the object, so a tween from 1 to 0 hides it only on reaching 0.
bool DisplayObject::setTweenProperty(std::string_view name, double value) {
  if (name == "x")
    setX(value);
  else if (name == "y")
    setY(value);
  else if (name == "scaleX")
    setScaleX(value);
  else if (name == "scaleY")
    setScaleY(value);
  else if (name == "scale")
    setScale(value);
  else if (name == "rotation")
    setRotation(value);
  else if (name == "alpha")
    setAlpha(value);
  else if (name == "visible")
    setVisible(value != 0);
  else if (name == "width")
    setWidth(value);
  else if (name == "height")
    setHeight(value);
  else
    return false;
  return true;
}

bool DisplayObject::insideMask(const Point& local) const {
  if (!mask_) return true;
  // A mask scaled to nothing has no inside, so every point is cut off.
  if (mask_->concatenatedMatrix().determinant() == 0) return false;
  // The mask may hang under another parent, so the point goes through global coordinates into the
  // mask's own.
  Point global = concatenatedMatrix().transformPoint(local);
  return mask_->hitTestLocal(mask_->concatenatedMatrix().inverted().transformPoint(global));
}

}  // namespace rt
