/*
 * Runs a fade on a clip with one fader, which the first start builds from that clip's size and
 * later starts reuse.
 */
#include "core/ScreenChange.hpp"

void ScreenChange::start(const std::shared_ptr<rt::DisplayObjectContainer>& clip, Direction direction,
                         double duration) {
  if (!fade) {
    bounds = Size(clip->width(), clip->height());
    fade = std::make_shared<Fader>(bounds.width, bounds.height, 0, 1);
  }
  clip->addChild(fade);
  if (direction == Direction::In)
    fade->fadeOut(duration);
  else
    fade->fadeIn(duration);
  fade->done.add(this, &ScreenChange::onFadeDone);
}
