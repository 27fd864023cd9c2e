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

void Fader::fadeIn(double duration) { fade(duration, true); }

void Fader::fadeOut(double duration) { fade(duration, false); }

void Fader::fade(double duration, bool in) {
  auto& tweens = rt::Anim::tweens();
  // A fade cut short never reports; the new one starts from its own opacity.
  tweens.killTweensOf(this, false);
  setMouseEnabled(in);
  setVisible(true);
  setAlpha(in ? 0 : 1);
  std::weak_ptr<rt::DisplayObject> self = weak_from_this();
  tweens.to(shared_from_this(), std::fabs(duration), {{"alpha", in ? 1.0 : 0.0}},
            rt::TweenOptions().ease(rt::Ease::quadOut()).owner(self).onComplete([this, in] {
              if (!in) setVisible(false);
              done.dispatch();
            }));
}
