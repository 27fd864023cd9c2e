/*
 * Fills in the shared definitions for one circle at a time. The constructor hands their addresses
 * to Body and then writes this circle's type, position and radius into them, for make() to read
 * later. Damping, friction, restitution and density keep the values set at static initialisation.
 */
#include "board/Circle.hpp"

#include "platform/display/DisplayObject.hpp"
#include "platform/display/DisplayObjectContainer.hpp"

namespace {
b2BodyDef makeBodyDef() {
  b2BodyDef def;
  def.fixedRotation = true;
  def.angle = 0;
  def.linearDamping = 0.3f;
  def.angularDamping = 100.0f;
  return def;
}
b2FixtureDef makeFixtureDef() {
  b2FixtureDef def;
  def.friction = 0;
  def.restitution = 0.1f;
  def.density = 0.7f;
  return def;
}
b2CircleShape makeShape() {
  b2CircleShape shape;
  shape.m_radius = 1.0f;
  return shape;
}
}  // namespace

b2BodyDef Circle::BODY_DEF = makeBodyDef();
b2FixtureDef Circle::FIXTURE_DEF = makeFixtureDef();
b2CircleShape Circle::SHAPE = makeShape();

Circle::Circle(std::shared_ptr<rt::DisplayObject> view, double radiusPixels)
    : Body(view, &FIXTURE_DEF, &BODY_DEF), _radius(radiusPixels / pixels_pm) {
  const auto parent = view->parent();
  const double px = parent ? parent->x() : 0.0;
  const double py = parent ? parent->y() : 0.0;
  BODY_DEF.type = b2_dynamicBody;
  BODY_DEF.position.Set(static_cast<float>((view->x() + px) / pixels_pm),
                        static_cast<float>((view->y() + py) / pixels_pm));
  // In metres: a radius of 15 pixels becomes 15 / 30 = 0.5.
  SHAPE.m_radius = static_cast<float>(_radius);
  FIXTURE_DEF.shape = &SHAPE;
}
