/*
 * Builds a ball's picture from cached bitmaps and swaps or overlays parts of it as the ball
 * changes. The tinted bitmap made in the constructor is kept for the life of the view, so
 * changeType can put it back after a booster picture. Both changeType and changeSprite empty the
 * whole child list, ice and marks included; a later freeze adds the ice again when it finds it
 * without a parent.
 */
#include "board/BallView.hpp"

#include "board/BallType.hpp"
#include "board/BitmapCache.hpp"
#include "platform/anim/Anim.hpp"
#include "platform/display/Bitmap.hpp"
#include "platform/display/MovieClip.hpp"

BallView::BallView(std::uint32_t color, double diameter, double scale, bool frozen)
    : radius(diameter * 0.5), _color(color), oldColor(color), _scale(scale) {
  _ball = BitmapCache::getBitmap("BallClip", true, scale, color);
  addChild(_ball);
  if (frozen) freeze(true);
}

bool BallView::sameColor(std::uint32_t c) const {
  // A ball of colour 0xFF0000 matches 0xFF0000 and 1; a ball of colour 1 matches whatever it is
  // given.
  return c == _color || c == BallType::ANYBALL || _color == BallType::ANYBALL;
}

void BallView::changeType(int kind) {
  setCacheAsBitmap(false);
  if (kind == 1) {
    _color = BallType::ANYBALL;
    changeSprite(BitmapCache::makeClip("AnyballClip"));
    setCacheAsBitmap(true);
  } else if (kind == 0) {
    _color = BallType::REMOVECOLOR;
    changeSprite(BitmapCache::makeClip("RemovecolorClip"));
  } else {
    removeChildren();
    // oldColor is set only by the constructor, so this returns to the first colour however many
    // changes came before.
    _color = oldColor;
    addChild(_ball);
  }
}

void BallView::changeSprite(const std::shared_ptr<rt::DisplayObject>& clip) {
  removeChildren();
  clip->setWidth(2 * radius);
  clip->setHeight(2 * radius);
  clip->setX(0);
  clip->setY(0);
  addChild(clip);
}

void BallView::freeze(bool instant) {
  // Boosters and stars never get ice, so a star built with frozen set stays clear.
  if (BallType::isSpecial(_color)) return;
  if (!_ice) _ice = BitmapCache::getBitmap("IceClip", false, _scale);
  if (!_ice->parent()) addChild(_ice);
  auto& tweens = rt::Anim::tweens();
  if (instant) {
    tweens.killTweensOf(_ice.get(), false);
    _ice->setAlpha(1);
    _ice->setVisible(true);
    return;
  }
  _ice->setAlpha(0);
  tweens.killTweensOf(_ice.get(), true);
  _ice->setVisible(true);
  tweens.to(_ice, ICE_FADE_TIME, {{"alpha", 1}}, rt::TweenOptions().ease(rt::Ease::quadOut()));
}

void BallView::unfreeze(bool instant) {
  if (BallType::isSpecial(_color) || !_ice) return;
  auto& tweens = rt::Anim::tweens();
  if (instant) {
    tweens.killTweensOf(_ice.get(), true);
    _ice->setVisible(false);
    return;
  }
  _ice->setAlpha(1);
  tweens.killTweensOf(_ice.get(), true);
  tweens.to(_ice, ICE_FADE_TIME, {{"autoAlpha", 0}}, rt::TweenOptions().ease(rt::Ease::quadOut()));
}

void BallView::addMark() { addChild(BitmapCache::getBitmap("RemoveMark", true, _scale)); }

void BallView::setDanger(bool danger) {
  setBlendMode(danger ? rt::BlendMode::HardLight : rt::BlendMode::Normal);
}

// The blend mode is the only record of danger, so setting another mode on the view also ends the
// danger state.
bool BallView::inDanger() const { return blendMode() == rt::BlendMode::HardLight; }
