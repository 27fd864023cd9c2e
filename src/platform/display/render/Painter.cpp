#include "platform/display/render/Painter.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "platform/display/Bitmap.hpp"
#include "platform/display/Shape.hpp"
#include "platform/display/SimpleButton.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/display/TextField.hpp"
#include "platform/display/render/BoxFill.hpp"
#include "platform/display/render/CairoPaint.hpp"
#include "platform/display/render/DeviceBitmapCache.hpp"
#include "platform/display/render/DrawnArea.hpp"
#include "platform/display/render/SubtreeKeeper.hpp"
#include "platform/display/render/TextPainter.hpp"

namespace rt {

namespace {

// Beyond this many pixels a picture of a subtree is not made: it is drawn directly instead.
constexpr double MAX_PICTURE_PIXELS = 4096.0 * 4096.0;
// Kept pictures not drawn for this many frames are let go.
constexpr std::uint64_t UNUSED_FRAMES = 60;

// Whether an object's content paints in one go, so an alpha below 1 can go straight onto its
// paint without a group (nothing in it overlaps itself).
bool paintsOnce(const DisplayObject& o) {
  switch (o.displayKind()) {
    case DisplayKind::Bitmap:
    case DisplayKind::Text:
      return true;
    case DisplayKind::Shape: {
      const auto& items = static_cast<const Shape&>(o).graphics().items();
      return items.size() == 1 && !(items[0].fill && items[0].stroke);
    }
    default:
      return false;
  }
}

// Whether a path is one axis-aligned rectangle: a move and three or four lines, closed or not.
bool isAxisAlignedRect(const Path& path) {
  const auto& segs = path.segments();
  std::vector<Point> corners;
  for (std::size_t i = 0; i < segs.size(); ++i) {
    const auto kind = segs[i].kind;
    if (kind == PathSegment::Kind::Close) {
      if (i + 1 != segs.size()) return false;
    } else if (kind == PathSegment::Kind::Move ? i == 0 : kind == PathSegment::Kind::Line) {
      corners.push_back(segs[i].to);
    } else {
      return false;
    }
  }
  if (corners.size() == 5 && corners[4].x == corners[0].x && corners[4].y == corners[0].y) corners.pop_back();
  if (corners.size() != 4) return false;
  for (std::size_t i = 0; i < 4; ++i) {
    const Point& a = corners[i];
    const Point& b = corners[(i + 1) % 4];
    if ((a.x == b.x) == (a.y == b.y)) return false;  // each side moves along exactly one axis
  }
  return true;
}

// A mask that is one opaque, axis-aligned filled rectangle with nothing else in it clips like a
// plain rectangle, which spares the offscreen passes of a general mask (the game's mask over the
// whole screen is one). Its area in device pixels, or nullopt for any other mask.
std::optional<Rect> plainRectangleMask(const DisplayObject& mask, const Matrix& maskMatrix) {
  const Graphics* graphics = nullptr;
  if (mask.displayKind() == DisplayKind::Shape) {
    graphics = &static_cast<const Shape&>(mask).graphics();
  } else if (mask.displayKind() == DisplayKind::Sprite) {
    const auto& sprite = static_cast<const Sprite&>(mask);
    if (sprite.numChildren() != 0) return std::nullopt;
    graphics = &sprite.graphics();
  }
  if (!graphics || graphics->items().size() != 1) return std::nullopt;
  const ShapeItem& item = graphics->items().front();
  const Matrix full = maskMatrix * item.transform;
  if (full.b != 0 || full.c != 0 || item.stroke || !item.fill || item.fill->paint.gradient ||
      item.fill->paint.opacity < 1 || item.opacity < 1 || !isAxisAlignedRect(item.path))
    return std::nullopt;
  return item.path.bounds(full);
}

// Where a mask is drawn for the object it cuts, drawn through `m`: in its own place on the stage
// (wherever it stands in the tree), through the same output transform.
Matrix maskPlacement(const DisplayObject& o, const DisplayObject& mask, const Matrix& m) {
  return m * o.concatenatedMatrix().inverted() * mask.concatenatedMatrix();
}

// Keeps a clip in force until the end of a scope.
struct ClipScope {
  cairo_t* cr = nullptr;
  ~ClipScope() {
    if (cr) cairo_restore(cr);
  }
};

}  // namespace

// A picture of a subtree and what it was drawn from: the subtree as it stood at `madeAt` (a seal
// of the change clock), through `base` and with `look`, within the output pixels `visible`.
struct Painter::Picture {
  std::weak_ptr<const DisplayObject> owner;
  std::uint64_t lastUsed = 0;
  cairo_surface_t* surface = nullptr;
  PixelBox box;
  std::uint64_t madeAt = 0;
  Matrix base;
  ColorTransform look;
  PixelBox visible;
  ~Picture() {
    if (surface) cairo_surface_destroy(surface);
  }
};

// The pixels of a bitmap's data as a cairo surface, and a copy with a tint applied.
struct Painter::BitmapSource {
  std::weak_ptr<const BitmapData> data;
  cairo_surface_t* plain = nullptr;
  std::uint64_t plainVersion = 0;
  cairo_surface_t* tinted = nullptr;
  ColorTransform tint;
  std::uint64_t tintedVersion = 0;
  ~BitmapSource() {
    if (plain) cairo_surface_destroy(plain);
    if (tinted) cairo_surface_destroy(tinted);
  }
};

Painter::Painter(DrawnArea& drawnArea, SubtreeKeeper& keeper) : drawnArea_(drawnArea), keeper_(keeper) {}
Painter::~Painter() = default;

void Painter::draw(cairo_t* cr, const DisplayObject& o, const Matrix& m, bool asPlaced,
                   const DrawMode& mode) {
  drawNode(cr, o, m, ColorTransform(), asPlaced, mode);
}

void Painter::drawNode(cairo_t* cr, const DisplayObject& o, const Matrix& m, const ColorTransform& ct,
                       bool asPlaced, DrawMode mode) {
  mode.placedAt = asPlaced ? std::max(mode.placedAt, o.lookStamp()) : SubtreeKeeper::lastPlaced(o);
  double opacity = 1;
  ColorTransform look = ct;
  BlendMode blend = BlendMode::Normal;
  const DisplayObject* mask = nullptr;
  if (asPlaced) {
    if (!o.visible() || o.isMask()) return;
    // Frames drawn by their changes skip what lies outside the rectangles being redrawn.
    if (mode.culling && !mode.culling->meets(o.footprint())) return;
    ColorTransform own = o.colorTransform();
    opacity = o.alpha() * own.alphaMultiplier;
    own.alphaMultiplier = 1;
    if (!own.isIdentity()) look = ct.concat(own);
    blend = o.blendMode();
    mask = o.mask().get();
  }
  if (opacity <= 0) return;
  ClipScope clipScope;
  Matrix maskMatrix;
  if (mask) {
    maskMatrix = maskPlacement(o, *mask, m);
    if (auto rect = plainRectangleMask(*mask, maskMatrix)) {
      if (rect->width <= 0 || rect->height <= 0) return;
      cairo_save(cr);
      clipScope.cr = cr;
      cairo_identity_matrix(cr);
      cairo_rectangle(cr, rect->x, rect->y, rect->width, rect->height);
      cairo_clip(cr);
      mask = nullptr;
    }
  }
  const bool flagged = o.cacheAsBitmap();
  const bool kept = !flagged && asPlaced && mode.frame && keeping_ &&
                    keeper_.showsFromPicture(o, mode.placedAt, mode.frame->byChanges);
  const bool pictured = flagged || kept;
  const bool group = blend != BlendMode::Normal || mask || (opacity < 1 && !pictured && !paintsOnce(o));
  auto content = [&](double contentOpacity) {
    if (pictured)
      drawPicture(cr, o, m, look, contentOpacity, kept, mode);
    else
      drawContent(cr, o, m, look, contentOpacity, mode);
  };
  if (!group) {
    content(opacity);
    return;
  }

  auto drawn = drawnArea_.whole(o, m);
  if (!drawn) return;
  PixelBox area = pixelBox(*drawn, 2);
  if (mask) {
    auto maskDrawn = drawnArea_.whole(*mask, maskMatrix);
    if (!maskDrawn) return;
    area = intersection(area, pixelBox(*maskDrawn, 2));
  }
  if (area.empty()) return;

  cairo_save(cr);
  cairo_identity_matrix(cr);
  cairo_rectangle(cr, area.x0, area.y0, area.width(), area.height());
  cairo_clip(cr);
  cairo_push_group(cr);
  content(1);
  if (mask) applyMask(cr, *mask, maskMatrix, mode);
  cairo_identity_matrix(cr);
  cairo_pop_group_to_source(cr);
  cairo_set_operator(cr, operatorOf(blend));
  cairo_paint_with_alpha(cr, opacity);
  cairo_restore(cr);
}

void Painter::applyMask(cairo_t* cr, const DisplayObject& mask, const Matrix& maskMatrix,
                        const DrawMode& mode) {
  cairo_identity_matrix(cr);
  cairo_push_group(cr);
  // A mask is not drawn itself, so it keeps no footprints: it is drawn whole.
  drawNode(cr, mask, maskMatrix, ColorTransform(), false, mode.drawingAll());
  cairo_identity_matrix(cr);
  cairo_pattern_t* coverage = cairo_pop_group(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_DEST_IN);
  cairo_set_source(cr, coverage);
  cairo_paint(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  cairo_pattern_destroy(coverage);
}

void Painter::drawContent(cairo_t* cr, const DisplayObject& o, const Matrix& m, const ColorTransform& ct,
                          double opacity, const DrawMode& mode) {
  switch (o.displayKind()) {
    case DisplayKind::Shape:
      drawGraphics(cr, static_cast<const Shape&>(o).graphics(), m, ct, opacity);
      break;
    case DisplayKind::Sprite:
      drawGraphics(cr, static_cast<const Sprite&>(o).graphics(), m, ct, opacity);
      [[fallthrough]];
    case DisplayKind::Container:
      for (const auto& child : static_cast<const DisplayObjectContainer&>(o).children())
        drawNode(cr, *child, m * child->matrix(), ct, true, mode);
      break;
    case DisplayKind::Bitmap:
      drawBitmap(cr, static_cast<const Bitmap&>(o), m, ct, opacity, mode);
      break;
    case DisplayKind::Text: {
      if (!drawable(m)) return;
      Rgba c = transformColor(static_cast<const TextField&>(o).textColor(), 1, ct);
      auto byte = [](double v) { return static_cast<std::uint32_t>(std::lround(v * 255)); };
      TextPainter::draw(cr, static_cast<const TextField&>(o), m,
                        (byte(c.r) << 16) | (byte(c.g) << 8) | byte(c.b), c.a * opacity);
      break;
    }
    case DisplayKind::Button:
      // The look keeps no footprint of its own here (see DamageTracker::measure): drawn whole.
      if (auto shown = static_cast<const SimpleButton&>(o).currentStateObject())
        drawNode(cr, *shown, m * shown->matrix(), ct, true, mode.drawingAll());
      break;
    case DisplayKind::Other:
      break;
  }
}

void Painter::drawGraphics(cairo_t* cr, const Graphics& g, const Matrix& m, const ColorTransform& ct,
                           double opacity) {
  for (const auto& item : g.items()) {
    if (!item.fill && !item.stroke) continue;
    double itemOpacity = opacity * item.opacity;
    if (itemOpacity <= 0) continue;
    Matrix pm = m * item.transform;
    if (!drawable(pm)) continue;
    // Fill and stroke under one opacity are composited together, so the fill does not show
    // through the stroke.
    bool together = item.fill && item.stroke && itemOpacity < 1;
    if (together) {
      auto area = item.bounds(m);
      if (!area) continue;
      PixelBox box = pixelBox(*area, 2);
      cairo_save(cr);
      cairo_identity_matrix(cr);
      cairo_rectangle(cr, box.x0, box.y0, box.width(), box.height());
      cairo_clip(cr);
      cairo_push_group(cr);
    }
    setMatrix(cr, pm);
    double paintOpacity = together ? 1 : itemOpacity;
    cairo_new_path(cr);
    appendPath(cr, item.path);
    if (item.fill) {
      cairo_set_fill_rule(
          cr, item.fill->rule == FillRule::EvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
      setPaint(cr, item.fill->paint, item.path, ct, paintOpacity);
      cairo_fill_preserve(cr);
    }
    if (item.stroke && item.stroke->width > 0) {
      setStrokeStyle(cr, *item.stroke);
      setPaint(cr, item.stroke->paint, item.path, ct, paintOpacity);
      cairo_stroke_preserve(cr);
    }
    cairo_new_path(cr);
    if (together) {
      cairo_pop_group_to_source(cr);
      cairo_paint_with_alpha(cr, itemOpacity);
      cairo_restore(cr);
    }
  }
  cairo_identity_matrix(cr);
}

void Painter::drawBitmap(cairo_t* cr, const Bitmap& b, const Matrix& m, const ColorTransform& ct,
                         double opacity, const DrawMode& mode) {
  const auto& data = b.bitmapData();
  if (!data || data->width() <= 0 || data->height() <= 0) return;
  auto& entry = bitmaps_[data.get()];
  if (!entry || entry->data.lock() != data) {
    entry = std::make_unique<BitmapSource>();
    entry->data = data;
    entry->plain = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(data->data())), CAIRO_FORMAT_ARGB32,
        data->width(), data->height(), data->strideBytes());
    entry->plainVersion = data->version();
  }
  if (entry->plainVersion != data->version()) {
    cairo_surface_mark_dirty(entry->plain);
    entry->plainVersion = data->version();
  }
  ColorTransform tint = ct;
  tint.alphaMultiplier = 1;
  cairo_surface_t* source = entry->plain;
  if (!tint.isIdentity()) {
    if (!entry->tinted || !(entry->tint == tint) || entry->tintedVersion != data->version()) {
      if (entry->tinted) cairo_surface_destroy(entry->tinted);
      entry->tinted = transformedCopy(*data, tint);
      entry->tint = tint;
      entry->tintedVersion = data->version();
    }
    source = entry->tinted;
  }
  opacity *= ct.alphaMultiplier;

  const Matrix pm = DrawnArea::bitmapPlacement(b, m);
  if (!drawable(pm)) return;
  cairo_filter_t filter = CAIRO_FILTER_NEAREST;
  if (b.smoothing()) {
    double shrink = std::sqrt(std::abs(pm.determinant()));
    filter = shrink < 0.75 ? CAIRO_FILTER_GOOD : CAIRO_FILTER_BILINEAR;
  }
  if (!deviceBitmaps_) deviceBitmaps_ = std::make_unique<DeviceBitmapCache>();
  deviceBitmaps_->draw(cr, data, source, tint, pm, filter, opacity, frames_, mode.copiedWithin());
}

std::size_t Painter::bitmapPictures() const { return deviceBitmaps_ ? deviceBitmaps_->pictures() : 0; }

void Painter::drawPicture(cairo_t* cr, const DisplayObject& o, const Matrix& m, const ColorTransform& ct,
                          double opacity, bool kept, const DrawMode& mode) {
  // An object cached by its own flag is drawn at its scale and turn and put on whole pixels, so
  // moving it costs no redraw; a subtree kept because it stands still is drawn exactly where it is.
  Matrix base = kept ? m : Matrix(m.a, m.b, m.c, m.d, 0, 0);
  if (!drawable(base)) return;
  // A kept picture is redrawn whenever its place changes, so it needs to hold only what the
  // frame shows (a kept picture is drawn only in frames of the stage). It is cut where the
  // output is, so that what crosses the output's edge is drawn into it as into the output.
  const PixelBox visible = kept ? mode.frame->surface : PixelBox{};
  auto& pictures = kept ? kept_ : flagged_;
  auto& entry = pictures[&o];
  if (!entry || entry->owner.lock().get() != &o) {
    entry = std::make_unique<Picture>();
    entry->owner = o.weak_from_this();
  }
  entry->lastUsed = frames_;
  const bool current = entry->surface && o.contentStamp() <= entry->madeAt && entry->base == base &&
                       entry->look == ct && entry->visible == visible;
  // Nothing in the subtree changed: the picture and its box stand as they are.
  if (!current) {
    auto drawn = drawnArea_.whole(o, base);
    if (!drawn) {
      pictures.erase(&o);
      return;
    }
    PixelBox box = pixelBox(*drawn, 1);
    if (kept) box = intersection(box, visible);
    if (box.empty()) {
      pictures.erase(&o);
      return;
    }
    if (area(box) > MAX_PICTURE_PIXELS) {
      pictures.erase(&o);
      drawContent(cr, o, m, ct, opacity, mode);
      return;
    }
    if (!entry->surface || entry->box.width() != box.width() || entry->box.height() != box.height()) {
      if (entry->surface) cairo_surface_destroy(entry->surface);
      entry->surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, box.width(), box.height());
    }
    entry->box = box;
    cairo_t* inner = cairo_create(entry->surface);
    cairo_set_operator(inner, CAIRO_OPERATOR_CLEAR);
    cairo_paint(inner);
    cairo_set_operator(inner, CAIRO_OPERATOR_OVER);
    // The picture holds the whole subtree, whatever part of it this frame redraws. Pictures kept
    // while it is drawn are cut where it is, in its own pixels: where the output's edge lies.
    DrawMode inside = mode.drawingAll();
    StageFrame ownPixels;
    if (mode.frame) {
      ownPixels = *mode.frame;
      ownPixels.surface = PixelBox{0, 0, box.width(), box.height()};
      inside.frame = &ownPixels;
    }
    drawContent(inner, o, Matrix::translation(-box.x0, -box.y0) * base, ct, 1, inside);
    cairo_destroy(inner);
    cairo_surface_flush(entry->surface);
    // Outside a frame the clock is sealed here, so that any later change is seen.
    entry->madeAt = mode.frame ? mode.frame->seal : DisplayObject::sealChanges();
    entry->base = base;
    entry->look = ct;
    entry->visible = visible;
    ++pictureRedraws_;
  }
  const PixelBox& box = entry->box;
  double x = box.x0, y = box.y0;
  if (!kept) {
    x += std::round(m.tx);
    y += std::round(m.ty);
  }
  cairo_identity_matrix(cr);
  cairo_set_source_surface(cr, entry->surface, x, y);
  fillBox(cr, static_cast<int>(x), static_cast<int>(y), box.width(), box.height(), opacity,
          mode.copiedWithin());
}

void Painter::prune(bool byChanges) {
  for (auto it = flagged_.begin(); it != flagged_.end();)
    it = it->second->owner.expired() ? flagged_.erase(it) : std::next(it);
  // Frames drawn by their changes leave out whatever lies outside the rectangles they redraw, so
  // there a picture goes only when its object is no longer shown on the stage.
  for (auto it = kept_.begin(); it != kept_.end();) {
    auto o = it->second->owner.lock();
    const bool gone = !o || (it->second->lastUsed + UNUSED_FRAMES < frames_ &&
                             (!byChanges || !o->onStage() || !o->footprint().shown));
    it = gone ? kept_.erase(it) : std::next(it);
  }
  for (auto it = bitmaps_.begin(); it != bitmaps_.end();)
    it = it->second->data.expired() ? bitmaps_.erase(it) : std::next(it);
  if (deviceBitmaps_) deviceBitmaps_->prune(frames_);
}

}  // namespace rt
