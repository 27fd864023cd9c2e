/*
 * Picks which of a button's looks is shown from the pointer state and the enabled flag, and
 * answers bounds and hit tests through those looks. pointerChanged alone moves state_;
 * currentStateObject maps it to a look.
 */
#include "platform/display/SimpleButton.hpp"

namespace rt {

SimpleButton::SimpleButton(std::shared_ptr<DisplayObject> up, std::shared_ptr<DisplayObject> over,
                           std::shared_ptr<DisplayObject> down, std::shared_ptr<DisplayObject> hit)
    : up_(std::move(up)), over_(std::move(over)), down_(std::move(down)), hit_(std::move(hit)) {}

void SimpleButton::setUpState(std::shared_ptr<DisplayObject> s) {
  up_ = std::move(s);
  markChanged();
}
void SimpleButton::setOverState(std::shared_ptr<DisplayObject> s) {
  over_ = std::move(s);
  markChanged();
}
void SimpleButton::setDownState(std::shared_ptr<DisplayObject> s) {
  down_ = std::move(s);
  markChanged();
}

void SimpleButton::setEnabled(bool v) {
  enabled_ = v;
  // Replays the last known pointer state, so a button enabled under a resting pointer shows its
  // over look at once.
  pointerChanged(pointerOver_, pointerDown_);
}

std::shared_ptr<DisplayObject> SimpleButton::currentStateObject() const {
  switch (state_) {
    case State::Over:
      return over_ ? over_ : up_;
    case State::Down:
      // A missing down look falls back to over, then to up.
      return down_ ? down_ : (over_ ? over_ : up_);
    case State::Up:
      break;
  }
  return up_;
}

void SimpleButton::pointerChanged(bool over, bool down) {
  pointerOver_ = over;
  pointerDown_ = down;
  const State before = state_;
  if (!enabled_)
    state_ = State::Up;
  else if (over && down)
    state_ = State::Down;
  else if (over)
    state_ = State::Over;
  else
    state_ = State::Up;
  if (state_ != before) markChanged();
}

std::optional<Rect> SimpleButton::contentBounds(const Matrix& m) const {
  auto shown = currentStateObject();
  if (!shown) return std::nullopt;
  // The look is not a child, so its own matrix is applied here.
  return shown->contentBounds(m * shown->matrix());
}

bool SimpleButton::hitTestLocal(const Point& local) const {
  const auto& area = hit_ ? hit_ : up_;
  // A flat matrix has no inverse to map the point with.
  if (!area || area->matrix().determinant() == 0) return false;
  return area->hitTestLocal(area->matrix().inverted().transformPoint(local));
}

}  // namespace rt
