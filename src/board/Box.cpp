#include "board/Box.hpp"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <numbers>

#include "platform/display/DisplayObject.hpp"
#include "platform/display/DisplayObjectContainer.hpp"

Box::Box(std::shared_ptr<rt::DisplayObject> clip, bool isStatic, double friction, double restitution,
         double density)
    : Body(clip, &_ownFixDef, &_ownBodyDef) {
  const auto parent = clip->parent();
  const double px = parent ? parent->x() : 0.0;
  const double py = parent ? parent->y() : 0.0;
  _ownBodyDef.position.Set(static_cast<float>((clip->x() + px) / pixels_pm),
                           static_cast<float>((clip->y() + py) / pixels_pm));
  _ownBodyDef.angle = static_cast<float>(clip->rotation() * std::numbers::pi / 180.0);
  _ownBodyDef.type = isStatic ? b2_staticBody : b2_dynamicBody;
  _ownBodyDef.linearDamping = 0.3f;
  _ownBodyDef.angularDamping = 100.0f;

  _ownFixDef.density = static_cast<float>(density);
  _ownFixDef.restitution = static_cast<float>(restitution);
  _ownFixDef.friction = static_cast<float>(friction);

  // The clip's own bounds, before its scale and rotation, times its scale, in whole pixels.
  const rt::Rect bounds = clip->getBounds(clip.get());
  double w = std::trunc(bounds.width * clip->scaleX());
  double h = std::trunc(bounds.height * clip->scaleY());
  // The engine refuses a box without area; a clip that draws (next to) nothing, or a mirrored
  // one, still gets a box of at least one pixel each way.
  if (!(std::abs(w) >= 1) || !(std::abs(h) >= 1))
    std::cerr << "frostpop: a board box clip \"" << clip->name() << "\" is " << w << " x " << h
              << " pixels; it gets at least 1 x 1\n";
  w = std::max(1.0, std::abs(w));
  h = std::max(1.0, std::abs(h));
  _halfSize.Set(static_cast<float>(w / 2 / pixels_pm), static_cast<float>(h / 2 / pixels_pm));
  _shape.SetAsBox(_halfSize.x, _halfSize.y);
  _ownFixDef.shape = &_shape;
  _ownFixDef.filter.categoryBits = COLL_BOX;

  if (isStatic) _sprite.reset();
}

void Box::update(double) {
  if (!_sprite || !_obj) return;
  const auto parent = _sprite->parent();
  const double px = parent ? parent->x() : 0.0;
  const double py = parent ? parent->y() : 0.0;
  const b2Vec2 p = _obj->GetPosition();
  _sprite->setX(p.x * pixels_pm - px);
  _sprite->setY(p.y * pixels_pm - py);
  _sprite->setRotation(_obj->GetAngle() * 180.0 / std::numbers::pi);
}
