#include "platform/display/render/Renderer.hpp"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/display/Bitmap.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/Shape.hpp"
#include "platform/display/SimpleButton.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/display/TextField.hpp"
#include "platform/display/render/DeviceBitmapCache.hpp"
#include "platform/display/render/TextPainter.hpp"

namespace rt {

namespace {

// Beyond this many pixels a cache-as-bitmap subtree is drawn directly instead.
constexpr double MAX_CACHE_PIXELS = 4096.0 * 4096.0;
// How often (in frames) caches of objects that are gone are let go.
constexpr std::uint64_t PRUNE_FRAMES = 60;
// A subtree that has shown the same for this many frames in a row, and holds at least this much
// drawing, is kept as a picture until it changes.
constexpr int AUTO_CACHE_FRAMES = 2;
constexpr std::size_t AUTO_CACHE_WEIGHT = 8;

cairo_matrix_t toCairo(const Matrix& m) { return {m.a, m.b, m.c, m.d, m.tx, m.ty}; }

void setMatrix(cairo_t* cr, const Matrix& m) {
  cairo_matrix_t cm = toCairo(m);
  cairo_set_matrix(cr, &cm);
}

// cairo refuses singular matrices for good (the context stops drawing), so objects squashed to
// nothing are skipped before they reach it.
bool drawable(const Matrix& m) {
  double det = m.determinant();
  return std::isfinite(det) && std::abs(det) > 1e-12 && std::isfinite(m.tx) && std::isfinite(m.ty);
}

double clamp01(double v) { return v <= 0 ? 0 : v >= 1 ? 1 : v; }

struct Rgba {
  double r, g, b, a;
};

Rgba transformColor(std::uint32_t rgb, double alpha, const ColorTransform& ct) {
  double r = (rgb >> 16) & 0xff, g = (rgb >> 8) & 0xff, b = rgb & 0xff;
  return {clamp01((r * ct.redMultiplier + ct.redOffset) / 255.0),
          clamp01((g * ct.greenMultiplier + ct.greenOffset) / 255.0),
          clamp01((b * ct.blueMultiplier + ct.blueOffset) / 255.0),
          clamp01(alpha * ct.alphaMultiplier + ct.alphaOffset / 255.0)};
}

cairo_operator_t operatorOf(BlendMode mode) {
  switch (mode) {
    case BlendMode::Multiply:
      return CAIRO_OPERATOR_MULTIPLY;
    case BlendMode::Screen:
      return CAIRO_OPERATOR_SCREEN;
    case BlendMode::Add:
      return CAIRO_OPERATOR_ADD;
    case BlendMode::HardLight:
      return CAIRO_OPERATOR_HARD_LIGHT;
    case BlendMode::Overlay:
      return CAIRO_OPERATOR_OVERLAY;
    case BlendMode::Normal:
      break;
  }
  return CAIRO_OPERATOR_OVER;
}

void appendPath(cairo_t* cr, const Path& path) {
  for (const auto& s : path.segments()) {
    switch (s.kind) {
      case PathSegment::Kind::Move:
        cairo_move_to(cr, s.to.x, s.to.y);
        break;
      case PathSegment::Kind::Line:
        cairo_line_to(cr, s.to.x, s.to.y);
        break;
      case PathSegment::Kind::Cubic:
        cairo_curve_to(cr, s.c1.x, s.c1.y, s.c2.x, s.c2.y, s.to.x, s.to.y);
        break;
      case PathSegment::Kind::Close:
        cairo_close_path(cr);
        break;
    }
  }
}

// Sets a paint as the source, in the user space now in force (the path's).
void setPaint(cairo_t* cr, const Paint& paint, const Path& path, const ColorTransform& ct, double opacity) {
  double alpha = paint.opacity * opacity;
  if (!paint.gradient || paint.gradient->stops.empty()) {
    Rgba c = transformColor(paint.color, alpha, ct);
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
    return;
  }
  const Gradient& g = *paint.gradient;
  Matrix space = g.matrix;
  if (g.units == Gradient::Units::ObjectBoundingBox) {
    Rect box = path.bounds();
    if (box.width <= 0 || box.height <= 0) {
      // A box with no area gives the gradient no space: the last stop's colour stands in.
      const auto& last = g.stops.back();
      Rgba c = transformColor(last.color, last.opacity * alpha, ct);
      cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
      return;
    }
    space = Matrix(box.width, 0, 0, box.height, box.x, box.y) * g.matrix;
  }
  if (!drawable(space)) {
    cairo_set_source_rgba(cr, 0, 0, 0, 0);
    return;
  }
  cairo_pattern_t* pattern = g.type == Gradient::Type::Linear
                                 ? cairo_pattern_create_linear(g.x1, g.y1, g.x2, g.y2)
                                 : cairo_pattern_create_radial(g.fx, g.fy, 0, g.cx, g.cy, g.r);
  for (const auto& stop : g.stops) {
    Rgba c = transformColor(stop.color, stop.opacity * alpha, ct);
    cairo_pattern_add_color_stop_rgba(pattern, clamp01(stop.offset), c.r, c.g, c.b, c.a);
  }
  switch (g.spread) {
    case Gradient::Spread::Pad:
      cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
      break;
    case Gradient::Spread::Reflect:
      cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REFLECT);
      break;
    case Gradient::Spread::Repeat:
      cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
      break;
  }
  cairo_matrix_t pm = toCairo(space.inverted());
  cairo_pattern_set_matrix(pattern, &pm);
  cairo_set_source(cr, pattern);
  cairo_pattern_destroy(pattern);
}

void setStrokeStyle(cairo_t* cr, const StrokeStyle& s) {
  cairo_set_line_width(cr, s.width);
  switch (s.cap) {
    case LineCap::Butt:
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
      break;
    case LineCap::Round:
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      break;
    case LineCap::Square:
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
      break;
  }
  switch (s.join) {
    case LineJoin::Miter:
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
      break;
    case LineJoin::Round:
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      break;
    case LineJoin::Bevel:
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_BEVEL);
      break;
  }
  cairo_set_miter_limit(cr, s.miterLimit);
}

// Whether an object's content paints in one go, so an alpha below 1 can go straight onto its
// paint without a group (nothing in it overlaps itself).
bool paintsOnce(const DisplayObject& o) {
  if (dynamic_cast<const Bitmap*>(&o) || dynamic_cast<const TextField*>(&o)) return true;
  if (auto* s = dynamic_cast<const Shape*>(&o)) {
    const auto& items = s->graphics().items();
    return items.size() == 1 && !(items[0].fill && items[0].stroke);
  }
  return false;
}

// Device pixels covering a rectangle, with a pixel to spare for antialiasing.
struct PixelBox {
  int x0, y0, x1, y1;
  int width() const { return x1 - x0; }
  int height() const { return y1 - y0; }
};

PixelBox pixelBox(const Rect& r, int spare) {
  return {static_cast<int>(std::floor(r.x)) - spare, static_cast<int>(std::floor(r.y)) - spare,
          static_cast<int>(std::ceil(r.right())) + spare, static_cast<int>(std::ceil(r.bottom())) + spare};
}

// Mixes what a cached subtree shows into one number: when it changes, the cache is redrawn.
class Signature {
 public:
  void add(std::uint64_t v) { h_ ^= v + 0x9e3779b97f4a7c15ull + (h_ << 6) + (h_ >> 2); }
  void add(double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    add(bits);
  }
  void add(const void* p) { add(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p))); }
  void add(const ColorTransform& ct) {
    for (double v : {ct.redMultiplier, ct.greenMultiplier, ct.blueMultiplier, ct.alphaMultiplier,
                     ct.redOffset, ct.greenOffset, ct.blueOffset, ct.alphaOffset})
      add(v);
  }
  void add(const Matrix& m) {
    for (double v : {m.a, m.b, m.c, m.d, m.tx, m.ty}) add(v);
  }

  void addTree(const DisplayObject& o, bool withLook) {
    add(&o);
    if (withLook && o.blendMode() != BlendMode::Normal && o.visible()) blends_ = true;
    if (withLook) {
      add(o.matrix());
      add(o.alpha());
      add(static_cast<std::uint64_t>(o.visible()));
      add(static_cast<std::uint64_t>(o.blendMode()));
      add(o.colorTransform());
      add(o.mask().get());
      if (o.mask()) {
        // The mask clips where it stands on the stage, wherever its own parent is.
        add(o.mask()->concatenatedMatrix());
        add(o.concatenatedMatrix());
        addTree(*o.mask(), true);
      }
    }
    if (auto* s = dynamic_cast<const Shape*>(&o)) {
      add(s->graphics().sharedItems().get());
      add(s->graphics().version());
      weight_ += s->graphics().items().size();
    } else if (auto* t = dynamic_cast<const TextField*>(&o)) {
      add(t->version());
      weight_ += 4;
    } else if (auto* b = dynamic_cast<const Bitmap*>(&o)) {
      ++weight_;
      add(b->bitmapData().get());
      if (b->bitmapData()) add(b->bitmapData()->version());
      add(static_cast<std::uint64_t>(b->smoothing()) * 4 + static_cast<std::uint64_t>(b->pixelSnapping()));
    } else if (auto* button = dynamic_cast<const SimpleButton*>(&o)) {
      if (auto shown = button->currentStateObject()) addTree(*shown, true);
    }
    if (auto* sprite = dynamic_cast<const Sprite*>(&o)) {
      add(sprite->graphics().sharedItems().get());
      add(sprite->graphics().version());
      weight_ += sprite->graphics().items().size();
    }
    if (auto* clip = dynamic_cast<const MovieClip*>(&o))
      add(static_cast<std::uint64_t>(clip->currentFrame()));
    if (auto* c = dynamic_cast<const DisplayObjectContainer*>(&o)) {
      add(static_cast<std::uint64_t>(c->numChildren()));
      for (const auto& child : c->children()) addTree(*child, true);
    }
  }

  std::uint64_t value() const { return h_; }
  // Roughly how much drawing the subtree holds, and whether something in it blends with what
  // lies below it in a mode other than normal.
  std::size_t weight() const { return weight_; }
  bool blends() const { return blends_; }

 private:
  std::uint64_t h_ = 0xcbf29ce484222325ull;
  std::size_t weight_ = 0;
  bool blends_ = false;
};

// A copy of premultiplied pixels with a colour transform applied.
cairo_surface_t* transformedCopy(const BitmapData& data, const ColorTransform& ct) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, data.width(), data.height());
  cairo_surface_flush(s);
  unsigned char* out = cairo_image_surface_get_data(s);
  int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < data.height(); ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(out + static_cast<std::size_t>(y) * stride);
    for (int x = 0; x < data.width(); ++x) {
      std::uint32_t argb = data.getPixel32(x, y);
      Rgba c = transformColor(argb & 0xffffff, (argb >> 24) / 255.0, ct);
      auto ch = [&](double v) { return static_cast<std::uint32_t>(std::lround(v * c.a * 255)); };
      row[x] = (static_cast<std::uint32_t>(std::lround(c.a * 255)) << 24) | (ch(c.r) << 16) | (ch(c.g) << 8) |
               ch(c.b);
    }
  }
  cairo_surface_mark_dirty(s);
  return s;
}

}  // namespace

struct Renderer::SubtreeCache {
  std::weak_ptr<const DisplayObject> owner;
  std::uint64_t signature = 0;
  std::uint64_t lastUsed = 0;
  cairo_surface_t* surface = nullptr;
  PixelBox box{0, 0, 0, 0};
  ~SubtreeCache() {
    if (surface) cairo_surface_destroy(surface);
  }
};

struct Renderer::Candidate {
  std::weak_ptr<const DisplayObject> owner;
  std::uint64_t signature = 0;
  int stableFrames = 0;
  std::uint64_t lastSeen = 0;
};

struct Renderer::BitmapSurface {
  std::weak_ptr<const BitmapData> data;
  cairo_surface_t* plain = nullptr;
  std::uint64_t plainVersion = 0;
  cairo_surface_t* tinted = nullptr;
  ColorTransform tint;
  std::uint64_t tintedVersion = 0;
  ~BitmapSurface() {
    if (plain) cairo_surface_destroy(plain);
    if (tinted) cairo_surface_destroy(tinted);
  }
};

Renderer::Renderer() = default;
Renderer::~Renderer() = default;

void Renderer::install() {
  BitmapData::setDrawer([](BitmapData& target, const DisplayObject& source, const Matrix& m, bool) {
    Renderer renderer;
    renderer.draw(source, target, m);
  });
  TextField::setMeasurer(&TextPainter::measure);
}

Matrix Renderer::stageMatrix(const Stage& stage, int outputWidth, int outputHeight) {
  double sx = outputWidth / stage.designWidth(), sy = outputHeight / stage.designHeight();
  switch (stage.scaleMode()) {
    case StageScaleMode::ExactFit:
      return Matrix::scaling(sx, sy);
    case StageScaleMode::ShowAll: {
      double s = std::min(sx, sy);
      return Matrix(s, 0, 0, s, (outputWidth - stage.designWidth() * s) / 2,
                    (outputHeight - stage.designHeight() * s) / 2);
    }
    case StageScaleMode::NoScale:
      break;
  }
  return Matrix();
}

void Renderer::renderStage(const Stage& stage, RenderSurface& target, std::uint32_t background) {
  target.clear(background);
  cairo_t* cr = cairo_create(target.cairoSurface());
  inFrame_ = true;
  drawNode(cr, stage, stageMatrix(stage, target.width(), target.height()), ColorTransform(), true);
  inFrame_ = false;
  cairo_destroy(cr);
  cairo_surface_mark_dirty(target.cairoSurface());
  if (++frames_ % PRUNE_FRAMES == 0) prune();
}

const std::vector<DamageRect>& Renderer::renderStageChanges(const Stage& stage, RenderSurface& target,
                                                            std::uint32_t background) {
  renderStage(stage, target, background);
  invalidated_ = false;
  damage_.assign(1, DamageRect{0, 0, target.width(), target.height()});
  return damage_;
}

void Renderer::drawPlaced(const DisplayObject& object, RenderSurface& target, const Matrix& m) {
  cairo_t* cr = cairo_create(target.cairoSurface());
  drawInto(cr, object, m * object.matrix(), true);
  cairo_destroy(cr);
}

void Renderer::draw(const DisplayObject& object, RenderSurface& target, const Matrix& m) {
  cairo_t* cr = cairo_create(target.cairoSurface());
  drawInto(cr, object, m, false);
  cairo_destroy(cr);
}

void Renderer::draw(const DisplayObject& object, BitmapData& target, const Matrix& m) {
  if (target.width() <= 0 || target.height() <= 0) return;
  cairo_surface_t* surface = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(target.data()), CAIRO_FORMAT_ARGB32, target.width(), target.height(),
      target.strideBytes());
  cairo_t* cr = cairo_create(surface);
  drawInto(cr, object, m, false);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  cairo_surface_destroy(surface);
  target.markChanged();
}

std::shared_ptr<BitmapData> Renderer::snapshot(const DisplayObject& object, double scale, int margin) {
  Matrix s = Matrix::scaling(scale, scale);
  auto bounds = object.contentBounds(s);
  if (!bounds || !drawable(s)) return std::make_shared<BitmapData>(2 * margin, 2 * margin, true, 0);
  PixelBox box = pixelBox(*bounds, 0);
  auto bitmap = std::make_shared<BitmapData>(box.width() + 2 * margin, box.height() + 2 * margin, true, 0);
  draw(object, *bitmap, Matrix::translation(margin - box.x0, margin - box.y0) * s);
  return bitmap;
}

void Renderer::drawInto(cairo_t* cr, const DisplayObject& object, const Matrix& m, bool asPlaced) {
  drawNode(cr, object, m, ColorTransform(), !asPlaced);
}

namespace {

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
  if (auto* shape = dynamic_cast<const Shape*>(&mask)) {
    graphics = &shape->graphics();
  } else if (auto* sprite = dynamic_cast<const Sprite*>(&mask)) {
    if (sprite->numChildren() != 0) return std::nullopt;
    graphics = &sprite->graphics();
  }
  if (!graphics || graphics->items().size() != 1) return std::nullopt;
  const ShapeItem& item = graphics->items().front();
  const Matrix full = maskMatrix * item.transform;
  if (full.b != 0 || full.c != 0 || item.stroke || !item.fill || item.fill->paint.gradient ||
      item.fill->paint.opacity < 1 || item.opacity < 1 || !isAxisAlignedRect(item.path))
    return std::nullopt;
  return item.path.bounds(full);
}

// Keeps a clip in force until the end of a scope.
struct ClipScope {
  cairo_t* cr = nullptr;
  ~ClipScope() {
    if (cr) cairo_restore(cr);
  }
};

}  // namespace

void Renderer::drawNode(cairo_t* cr, const DisplayObject& o, const Matrix& m, const ColorTransform& ct,
                        bool root) {
  double opacity = 1;
  ColorTransform look = ct;
  BlendMode blend = BlendMode::Normal;
  const DisplayObject* mask = nullptr;
  if (!root) {
    if (!o.visible() || o.isMask()) return;
    ColorTransform own = o.colorTransform();
    opacity = o.alpha() * own.alphaMultiplier;
    own.alphaMultiplier = 1;
    if (!own.isIdentity()) look = ct.concat(own);
    blend = o.blendMode();
    mask = o.mask().get();
  }
  if (opacity <= 0) return;
  ClipScope clipScope;
  if (mask) {
    const Matrix maskMatrix = m * o.concatenatedMatrix().inverted() * mask->concatenatedMatrix();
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
  bool explicitCache = o.cacheAsBitmap();
  bool autoCache = !explicitCache && !root && steady(o, m, look);
  bool cached = explicitCache || autoCache;
  bool group = blend != BlendMode::Normal || mask || (opacity < 1 && !cached && !paintsOnce(o));
  auto content = [&](double contentOpacity) {
    if (cached)
      drawCached(cr, o, m, look, contentOpacity, autoCache);
    else
      drawContent(cr, o, m, look, contentOpacity);
  };
  if (!group) {
    content(opacity);
    return;
  }

  auto bounds = o.contentBounds(m);
  if (!bounds) return;
  PixelBox area = pixelBox(*bounds, 2);
  if (mask) {
    Matrix maskMatrix = m * o.concatenatedMatrix().inverted() * mask->concatenatedMatrix();
    auto maskBounds = mask->contentBounds(maskMatrix);
    if (!maskBounds) return;
    PixelBox mb = pixelBox(*maskBounds, 2);
    area = {std::max(area.x0, mb.x0), std::max(area.y0, mb.y0), std::min(area.x1, mb.x1),
            std::min(area.y1, mb.y1)};
  }
  if (area.width() <= 0 || area.height() <= 0) return;

  cairo_save(cr);
  cairo_identity_matrix(cr);
  cairo_rectangle(cr, area.x0, area.y0, area.width(), area.height());
  cairo_clip(cr);
  cairo_push_group(cr);
  content(1);
  if (mask) applyMask(cr, o, *mask, m);
  cairo_identity_matrix(cr);
  cairo_pop_group_to_source(cr);
  cairo_set_operator(cr, operatorOf(blend));
  cairo_paint_with_alpha(cr, opacity);
  cairo_restore(cr);
}

void Renderer::applyMask(cairo_t* cr, const DisplayObject& owner, const DisplayObject& mask,
                         const Matrix& ownerMatrix) {
  Matrix maskMatrix = ownerMatrix * owner.concatenatedMatrix().inverted() * mask.concatenatedMatrix();
  cairo_identity_matrix(cr);
  cairo_push_group(cr);
  drawNode(cr, mask, maskMatrix, ColorTransform(), true);
  cairo_identity_matrix(cr);
  cairo_pattern_t* coverage = cairo_pop_group(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_DEST_IN);
  cairo_set_source(cr, coverage);
  cairo_paint(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  cairo_pattern_destroy(coverage);
}

void Renderer::drawContent(cairo_t* cr, const DisplayObject& o, const Matrix& m, const ColorTransform& ct,
                           double opacity) {
  if (auto* shape = dynamic_cast<const Shape*>(&o)) {
    drawGraphics(cr, shape->graphics(), m, ct, opacity);
  } else if (auto* container = dynamic_cast<const DisplayObjectContainer*>(&o)) {
    if (auto* sprite = dynamic_cast<const Sprite*>(&o)) drawGraphics(cr, sprite->graphics(), m, ct, opacity);
    for (const auto& child : container->children()) drawNode(cr, *child, m * child->matrix(), ct, false);
  } else if (auto* bitmap = dynamic_cast<const Bitmap*>(&o)) {
    drawBitmap(cr, *bitmap, m, ct, opacity);
  } else if (auto* text = dynamic_cast<const TextField*>(&o)) {
    if (!drawable(m)) return;
    Rgba c = transformColor(text->textColor(), 1, ct);
    auto byte = [](double v) { return static_cast<std::uint32_t>(std::lround(v * 255)); };
    TextPainter::draw(cr, *text, m, (byte(c.r) << 16) | (byte(c.g) << 8) | byte(c.b), c.a * opacity);
  } else if (auto* button = dynamic_cast<const SimpleButton*>(&o)) {
    if (auto shown = button->currentStateObject()) drawNode(cr, *shown, m * shown->matrix(), ct, false);
  }
}

void Renderer::drawGraphics(cairo_t* cr, const Graphics& g, const Matrix& m, const ColorTransform& ct,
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

void Renderer::drawBitmap(cairo_t* cr, const Bitmap& b, const Matrix& m, const ColorTransform& ct,
                          double opacity) {
  const auto& data = b.bitmapData();
  if (!data || data->width() <= 0 || data->height() <= 0) return;
  auto& entry = bitmaps_[data.get()];
  if (!entry || entry->data.lock() != data) {
    entry = std::make_unique<BitmapSurface>();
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

  Matrix pm = m;
  bool unscaled = std::abs(pm.a - 1) < 1e-3 && std::abs(pm.d - 1) < 1e-3 && std::abs(pm.b) < 1e-9 &&
                  std::abs(pm.c) < 1e-9;
  if (b.pixelSnapping() == PixelSnapping::Always || (b.pixelSnapping() == PixelSnapping::Auto && unscaled)) {
    pm.tx = std::round(pm.tx);
    pm.ty = std::round(pm.ty);
  }
  if (!drawable(pm)) return;
  cairo_filter_t filter = CAIRO_FILTER_NEAREST;
  if (b.smoothing()) {
    double shrink = std::sqrt(std::abs(pm.determinant()));
    filter = shrink < 0.75 ? CAIRO_FILTER_GOOD : CAIRO_FILTER_BILINEAR;
  }
  if (!deviceBitmaps_) deviceBitmaps_ = std::make_unique<DeviceBitmapCache>();
  deviceBitmaps_->draw(cr, data, source, tint, pm, filter, opacity, frames_);
}

std::size_t Renderer::keptBitmapPictures() const { return deviceBitmaps_ ? deviceBitmaps_->pictures() : 0; }

bool Renderer::steady(const DisplayObject& o, const Matrix& m, const ColorTransform& ct) {
  if (!inFrame_ || !autoCache_) return false;
  if (!dynamic_cast<const DisplayObjectContainer*>(&o) && !dynamic_cast<const Shape*>(&o)) return false;
  Signature sig;
  sig.addTree(o, false);
  sig.add(m);
  sig.add(ct);
  auto& c = candidates_[&o];
  if (c.owner.lock().get() != &o) {
    c = Candidate();
    c.owner = o.weak_from_this();
  }
  c.lastSeen = frames_;
  if (c.signature == sig.value()) {
    ++c.stableFrames;
  } else {
    c.signature = sig.value();
    c.stableFrames = 0;
  }
  // Blend modes inside need what lies below the subtree, which its picture would not have.
  return c.stableFrames >= AUTO_CACHE_FRAMES && sig.weight() >= AUTO_CACHE_WEIGHT && !sig.blends();
}

void Renderer::drawCached(cairo_t* cr, const DisplayObject& o, const Matrix& m, const ColorTransform& ct,
                          double opacity, bool exact) {
  // An object cached by its own flag is drawn at its scale and turn and put on whole pixels, so
  // moving it costs no redraw; a subtree the renderer keeps by itself is drawn exactly where it is.
  Matrix base = exact ? m : Matrix(m.a, m.b, m.c, m.d, 0, 0);
  if (!drawable(base)) return;
  Signature sig;
  sig.addTree(o, false);
  sig.add(base);
  sig.add(ct);
  // A kept picture is redrawn whenever its place changes, so it needs to hold only what the
  // target shows: the part inside the clip now in force.
  PixelBox visible{0, 0, 0, 0};
  if (exact) {
    double x1, y1, x2, y2;
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
    cairo_restore(cr);
    visible = pixelBox(Rect(x1, y1, x2 - x1, y2 - y1), 1);
    for (int v : {visible.x0, visible.y0, visible.x1, visible.y1}) sig.add(static_cast<std::uint64_t>(v));
  }
  auto& caches = exact ? autoCaches_ : caches_;
  auto& entry = caches[&o];
  if (!entry || entry->owner.lock().get() != &o) {
    entry = std::make_unique<SubtreeCache>();
    entry->owner = o.weak_from_this();
  }
  entry->lastUsed = frames_;
  // Nothing in the subtree changed: the picture and its box stand as they are.
  if (!entry->surface || entry->signature != sig.value()) {
    auto bounds = o.contentBounds(base);
    if (!bounds) {
      caches.erase(&o);
      return;
    }
    PixelBox box = pixelBox(*bounds, 1);
    if (exact)
      box = {std::max(box.x0, visible.x0), std::max(box.y0, visible.y0), std::min(box.x1, visible.x1),
             std::min(box.y1, visible.y1)};
    if (box.width() <= 0 || box.height() <= 0) {
      caches.erase(&o);
      return;
    }
    if (static_cast<double>(box.width()) * box.height() > MAX_CACHE_PIXELS) {
      caches.erase(&o);
      drawContent(cr, o, m, ct, opacity);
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
    drawContent(inner, o, Matrix::translation(-box.x0, -box.y0) * base, ct, 1);
    cairo_destroy(inner);
    cairo_surface_flush(entry->surface);
    entry->signature = sig.value();
    ++cacheRedraws_;
  }
  const PixelBox& box = entry->box;
  double x = box.x0, y = box.y0;
  if (!exact) {
    x += std::round(m.tx);
    y += std::round(m.ty);
  }
  cairo_identity_matrix(cr);
  cairo_set_source_surface(cr, entry->surface, x, y);
  cairo_rectangle(cr, x, y, box.width(), box.height());
  if (opacity >= 1) {
    cairo_fill(cr);
  } else {
    cairo_save(cr);
    cairo_clip(cr);
    cairo_paint_with_alpha(cr, opacity);
    cairo_restore(cr);
  }
}

void Renderer::prune() {
  // Pictures of objects that are gone, or that were not drawn for a while, are let go.
  auto stale = [this](std::uint64_t last) { return last + PRUNE_FRAMES < frames_; };
  for (auto it = caches_.begin(); it != caches_.end();)
    it = it->second->owner.expired() ? caches_.erase(it) : std::next(it);
  for (auto it = autoCaches_.begin(); it != autoCaches_.end();)
    it = it->second->owner.expired() || stale(it->second->lastUsed) ? autoCaches_.erase(it) : std::next(it);
  for (auto it = candidates_.begin(); it != candidates_.end();)
    it = it->second.owner.expired() || stale(it->second.lastSeen) ? candidates_.erase(it) : std::next(it);
  for (auto it = bitmaps_.begin(); it != bitmaps_.end();)
    it = it->second->data.expired() ? bitmaps_.erase(it) : std::next(it);
  if (deviceBitmaps_) deviceBitmaps_->prune(frames_);
}

}  // namespace rt
