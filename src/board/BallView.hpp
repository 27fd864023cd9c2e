#pragma once
// The picture of one ball, centred on its origin: the tinted ball (or a booster's picture, or an
// authored clip in its place), the ice while frozen, removal marks and the danger look. It also
// carries the ball's colour, its radius and the colour test of every colour group.
#include <cstdint>
#include <memory>

#include "platform/display/Sprite.hpp"

namespace rt {
class Bitmap;
}

class BallView : public rt::Sprite {
 public:
  static constexpr double ICE_FADE_TIME = 1;

  BallView(std::uint32_t color, double diameter, double scale, bool frozen);

  std::uint32_t color() const { return _color; }
  bool sameColor(std::uint32_t c) const;
  // 1 anyball, 0 removecolor, anything else back to the ball's own colour and picture.
  void changeType(int kind);
  void changeSprite(const std::shared_ptr<rt::DisplayObject>& clip);
  void freeze(bool instant);
  void unfreeze(bool instant);
  void addMark();
  void setDanger(bool danger);
  bool inDanger() const;

  const std::shared_ptr<rt::Bitmap>& ice() const { return _ice; }
  const std::shared_ptr<rt::Bitmap>& ballBitmap() const { return _ball; }

  double radius;

 private:
  std::shared_ptr<rt::Bitmap> _ball;
  std::shared_ptr<rt::Bitmap> _ice;
  std::uint32_t _color;
  std::uint32_t oldColor;
  double _scale;
};
