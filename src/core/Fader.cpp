#include "core/Fader.hpp"

#include <cmath>

#include "platform/anim/Anim.hpp"

Fader::Fader(uint32_t width, uint32_t height, uint32_t color, double fillAlpha) {
  // One pixel of overlap on every side, so no screen edge shows through at any scale.
  graphics().beginFill(color, fillAlpha);
  graphics().drawRect(-1, -1, width + 2.0, height + 2.0);
  graphics().endFill();
  setMouseEnabled(false);
  setVisible(false);
  setAlpha(0);
}

void Fader::fadeIn(double duration) {
  auto& tweens = rt::Anim::tweens();
  tweens.killTweensOf(this, false);
  setMouseEnabled(true);
  setVisible(true);
  setAlpha(0);
  std::weak_ptr<rt::DisplayObject> self = weak_from_this();
  tweens.to(shared_from_this(), std::fabs(duration), {{"alpha", 1}},
            rt::TweenOptions().ease(rt::Ease::quadOut()).owner(self).onComplete([this] { done.dispatch(); }));
}

void Fader::fadeOut(double duration) {
  auto& tweens = rt::Anim::tweens();
  tweens.killTweensOf(this, false);
  setMouseEnabled(false);
  setVisible(true);
  setAlpha(1);
  std::weak_ptr<rt::DisplayObject> self = weak_from_this();
  tweens.to(shared_from_this(), std::fabs(duration), {{"alpha", 0}},
            rt::TweenOptions().ease(rt::Ease::quadOut()).owner(self).onComplete([this] {
              setVisible(false);
              done.dispatch();
            }));
}
