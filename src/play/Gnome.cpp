/*
 * Steps a clip's frame toward the aim on each update and counts idle time once it arrives, until a
 * hold or the clip's release stops both.
 */
#include "play/Gnome.hpp"

#include <algorithm>
#include <cmath>

#include "platform/anim/Anim.hpp"

Gnome::Gnome(std::shared_ptr<rt::MovieClip> sprite) : _sprite(std::move(sprite)) {
  if (auto frame = _sprite->frameOfLabel("center")) centerFrame = static_cast<std::uint32_t>(*frame);
  _sprite->gotoAndStop(static_cast<int>(centerFrame));
  currentFrame = centerFrame;
}

Gnome::~Gnome() { destroy(); }

void Gnome::update(double dt, double p) {
  if (alwaysIdle || !_sprite) return;
  // With the centre on frame 20, p of -1, 0 and 1 aims at frames 1, 20 and 40; the floor of 1
  // keeps full left off frame 0.
  const double target = std::max((p + 1) * centerFrame, 1.0);
  // A gap under one frame truncates to zero and counts as rest.
  const double d = std::trunc(target - currentFrame);
  if (d != 0) {
    const double step = std::min(TURN_SPEED * dt, std::fabs(d));
    currentFrame += d > 0 ? step : -step;
    _sprite->gotoAndStop(static_cast<int>(currentFrame));
    idleTime = 0;
  } else {
    idleTime += dt;
    if (idleTime >= IDLE_DELAY) emotion(IDLE);
  }
}

void Gnome::emotion(const std::string&) {}

void Gnome::makeIdle() {
  alwaysIdle = true;
  emotion(IDLE);
}

void Gnome::destroy() {
  emotionStarted.removeAll();
  emotionStopped.removeAll();
  if (_sprite) {
    auto* root = _sprite.get();
    rt::Anim::tweens().killTweensWhere([root](const rt::Tweenable& t) {
      auto* object = dynamic_cast<const rt::DisplayObject*>(&t);
      return object && root->contains(object);
    });
  }
  _sprite.reset();
}
