/*
 * Measures by walking the same tree the painter draws, so that clips and pictures sized from it
 * cut nothing off. A call to whole starts a recursive walk that joins each object's own area,
 * mapped through the matrix built up on the way down, into one box. The only state is the text ink
 * kept between calls, which prune has to clear of dead fields.
 */
#include "platform/display/render/DrawnArea.hpp"

#include <cmath>

#include "platform/display/Bitmap.hpp"
#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/display/Shape.hpp"
#include "platform/display/SimpleButton.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/display/TextField.hpp"
#include "platform/display/render/TextPainter.hpp"

namespace rt {

const Graphics* graphicsOf(const DisplayObject& o) {
  switch (o.displayKind()) {
    case DisplayKind::Shape:
      return &static_cast<const Shape&>(o).graphics();
    case DisplayKind::Sprite:
      return &static_cast<const Sprite&>(o).graphics();
    default:
      return nullptr;
  }
}

const DisplayObjectContainer* containerOf(const DisplayObject& o) {
  const DisplayKind kind = o.displayKind();
  if (kind == DisplayKind::Container || kind == DisplayKind::Sprite)
    return static_cast<const DisplayObjectContainer*>(&o);
  return nullptr;
}

Matrix DrawnArea::bitmapPlacement(const Bitmap& b, const Matrix& m) {
  Matrix pm = m;
  // Auto snaps only an unturned bitmap at scale 1: a move to 10.4 becomes 10, while a mirrored one
  // (a = -1) keeps its fraction.
  const bool unscaled = std::abs(pm.a - 1) < 1e-3 && std::abs(pm.d - 1) < 1e-3 && std::abs(pm.b) < 1e-9 &&
                        std::abs(pm.c) < 1e-9;
  if (b.pixelSnapping() == PixelSnapping::Always || (b.pixelSnapping() == PixelSnapping::Auto && unscaled)) {
    pm.tx = std::round(pm.tx);
    pm.ty = std::round(pm.ty);
  }
  return pm;
}

const Rect& DrawnArea::inkOf(const TextField& field) {
  Ink& ink = inks_[&field];
  // The key is a bare address, which a new field may reuse after the old one dies, so the weak
  // pointer must still lead to this very field. A new entry holds no field and is therefore
  // measured at once.
  if (ink.field.lock().get() != &field || ink.version != field.version()) {
    ink.field = field.weak_from_this();
    ink.version = field.version();
    ink.area = TextPainter::inkBounds(field);
  }
  return ink.area;
}

std::optional<Rect> DrawnArea::own(const DisplayObject& o, const Matrix& m) {
  switch (o.displayKind()) {
    case DisplayKind::Shape:
    case DisplayKind::Sprite:
      return graphicsOf(o)->bounds(m);
    case DisplayKind::Text:
      // Ink is kept in the field's own space, so moving or scaling a text needs no new measuring.
      return m.transformRect(inkOf(static_cast<const TextField&>(o)));
    case DisplayKind::Bitmap: {
      const auto& b = static_cast<const Bitmap&>(o);
      if (!b.bitmapData()) return std::nullopt;
      return bitmapPlacement(b, m).transformRect(b.bitmapData()->rect());
    }
    case DisplayKind::Container:
    case DisplayKind::Button:
    case DisplayKind::Other:
      break;
  }
  return std::nullopt;
}

void DrawnArea::add(const DisplayObject& o, const Matrix& m, BoundsBuilder& bb) {
  if (auto r = own(o, m)) bb.add(*r);
  auto child = [&](const DisplayObject& c, const Matrix& cm) {
    // The same test by which Painter::drawNode skips a placed object; it is put to children and
    // looks, never to the root.
    if (!c.visible() || c.isMask() || c.alpha() * c.colorTransform().alphaMultiplier <= 0) return;
    if (!c.cacheAsBitmap()) {
      add(c, cm, bb);
      return;
    }
    // A picture of it is put on whole pixels, up to half a pixel from where it stands.
    BoundsBuilder inner;
    // Measured apart so that only this subtree grows: x 10.4, width 20 becomes x 9.4, width 22.
    add(c, cm, inner);
    if (inner.empty()) return;
    const Rect r = inner.rect();
    bb.add(Rect(r.x - 1, r.y - 1, r.width + 2, r.height + 2));
  };
  if (const DisplayObjectContainer* container = containerOf(o)) {
    for (const auto& c : container->children()) child(*c, m * c->matrix());
  } else if (o.displayKind() == DisplayKind::Button) {
    if (auto look = static_cast<const SimpleButton&>(o).currentStateObject())
      child(*look, m * look->matrix());
  }
}

std::optional<Rect> DrawnArea::whole(const DisplayObject& o, const Matrix& m) {
  BoundsBuilder bb;
  add(o, m, bb);
  if (bb.empty()) return std::nullopt;
  return bb.rect();
}

void DrawnArea::prune() {
  for (auto it = inks_.begin(); it != inks_.end();)
    it = it->second.field.expired() ? inks_.erase(it) : std::next(it);
}

}  // namespace rt
