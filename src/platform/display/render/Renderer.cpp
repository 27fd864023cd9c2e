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
#include "platform/display/render/BoxFill.hpp"
#include "platform/display/render/DeviceBitmapCache.hpp"
#include "platform/display/render/DrawnArea.hpp"
#include "platform/display/render/FillWithOpacity.hpp"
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
// Pixels around what an object covers that its drawing may still touch (antialiasing, pictures
// put on whole pixels, bitmaps snapped).
constexpr int FOOTPRINT_SPARE = 2;
// A frame redraws at most this many rectangles; more are merged.
constexpr std::size_t MAX_DAMAGE_RECTS = 16;
// A frame whose rectangles cover this share of the surface is drawn whole.
constexpr double MOSTLY_CHANGED = 0.85;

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

// What a kept picture of a subtree would spare: roughly how much vector drawing, text and bitmaps
// it holds, and whether anything in it cannot be kept in a picture: a blend mode (it needs what
// lies below the subtree) or a mask that lives outside it (it moves by itself).
struct Worth {
  double cost = 0;
  std::size_t items = 0;  // paths, texts (4 each) and bitmaps, hidden ones too
  bool unkeepable = false;
};

void weigh(const DisplayObject& top, const DisplayObject& o, bool isTop, bool shown, Worth& w) {
  shown = shown && o.visible() && !o.isMask();
  if (shown && !isTop && o.blendMode() != BlendMode::Normal) w.unkeepable = true;
  if (shown && o.mask() && !(containerOf(top) && containerOf(top)->contains(o.mask().get())))
    w.unkeepable = true;
  if (const Graphics* g = graphicsOf(o)) {
    w.items += g->items().size();
    for (const auto& item : g->items()) {
      if (!shown || (!item.fill && !item.stroke)) continue;
      bool gradient =
          (item.fill && item.fill->paint.gradient) || (item.stroke && item.stroke->paint.gradient);
      w.cost += (gradient ? 4 : 1) + static_cast<double>(item.path.segments().size()) / 16;
    }
  }
  switch (o.displayKind()) {
    case DisplayKind::Text:
      w.items += 4;
      if (shown) w.cost += 4;
      break;
    case DisplayKind::Bitmap:
      w.items += 1;
      if (shown) w.cost += 0.25;
      break;
    default:
      break;
  }
  if (auto* c = containerOf(o))
    for (const auto& child : c->children()) weigh(top, *child, false, shown, w);
  if (o.displayKind() == DisplayKind::Button)
    if (auto look = static_cast<const SimpleButton&>(o).currentStateObject())
      weigh(top, *look, false, shown, w);
}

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

bool intersects(const PixelBox& a, const PixelBox& b) {
  return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

PixelBox unite(const PixelBox& a, const PixelBox& b) {
  if (a.width() <= 0 || a.height() <= 0) return b;
  if (b.width() <= 0 || b.height() <= 0) return a;
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

double area(const PixelBox& b) {
  return b.width() <= 0 || b.height() <= 0 ? 0 : static_cast<double>(b.width()) * b.height();
}

PixelBox boxOf(const Footprint& f) { return {f.x0, f.y0, f.x1, f.y1}; }
PixelBox boxOf(const DamageRect& r) { return {r.x, r.y, r.x + r.width, r.y + r.height}; }
DamageRect rectOf(const PixelBox& b) { return {b.x0, b.y0, b.width(), b.height()}; }
PixelBox ownBoxOf(const Footprint& f) { return {f.ownX0, f.ownY0, f.ownX1, f.ownY1}; }

// Drawing worth less than this (one plain path) is drawn afresh rather than kept.
constexpr double AUTO_CACHE_COST = 2;
// A whole frame keeps only subtrees of at least this many items: a small picture copied over
// what lies below it rounds its edges a little differently from drawing it there, and a whole
// frame shows the same pixels as before small pieces were kept.
constexpr std::size_t WHOLE_FRAME_ITEMS = 8;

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
  std::uint64_t lastUsed = 0;
  cairo_surface_t* surface = nullptr;
  PixelBox box{0, 0, 0, 0};
  // What the picture was drawn from: the subtree as it stood at this seal of the change clock,
  // through this matrix and colour transform, within these output pixels.
  std::uint64_t madeAt = 0;
  Matrix base;
  ColorTransform look;
  PixelBox visible{0, 0, 0, 0};
  ~SubtreeCache() {
    if (surface) cairo_surface_destroy(surface);
  }
};

struct Renderer::Candidate {
  std::weak_ptr<const DisplayObject> owner;
  std::uint64_t lastSeen = 0;  // in frames that changed something
  std::uint64_t judgedAt = 0;  // the content stamp `worth` and `heavy` hold for
  bool judged = false;
  bool worth = false;
  bool heavy = false;
  bool waiting = false;  // drawn afresh while it moved; in waiting_ until it stands still
  bool kept = false;     // its pixels on the surface come from its picture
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
  beginFrame(target);
  startKeeping();
  drawNode(cr, stage, stageMatrix(stage, target.width(), target.height()), ColorTransform(), true);
  endFrame();
  cairo_destroy(cr);
  cairo_surface_mark_dirty(target.cairoSurface());
}

void Renderer::beginFrame(const RenderSurface& target, bool moved) {
  frameSeal_ = DisplayObject::sealChanges();
  frame_ = DamageRect{0, 0, target.width(), target.height()};
  inFrame_ = true;
  ++frames_;
  if (moved) {
    ++looks_;
    seals_[looks_ % seals_.size()] = frameSeal_;
  }
}

void Renderer::endFrame() {
  inFrame_ = false;
  culling_ = false;
  changesFrame_ = false;
  if (frames_ % PRUNE_FRAMES == 0) prune();
}

const std::vector<DamageRect>& Renderer::renderStageChanges(const Stage& stage, RenderSurface& target,
                                                            std::uint32_t background,
                                                            const DisplayObject* overlay) {
  const Matrix sm = stageMatrix(stage, target.width(), target.height());
  const bool whole = invalidated_ || target.serial() != last_.surface || target.width() != last_.width ||
                     target.height() != last_.height || !(sm == last_.matrix) ||
                     background != last_.background || &stage != last_.stage || overlay != last_.overlay;
  last_ = {target.serial(), target.width(), target.height(), sm, background, &stage, overlay};
  invalidated_ = false;
  incremental_ = true;
  if (!whole) markWatched();
  const std::uint64_t since = lastSeal_;
  // A frame drawn again with nothing changed since the last (an expose) is not one more frame
  // that subtrees stood still: it keeps the pictures the last frame kept.
  const bool moved =
      since == 0 || stage.contentStamp() > since || (overlay && overlay->contentStamp() > since);
  beginFrame(target, moved);
  changesFrame_ = true;
  lastSeal_ = frameSeal_;

  // What changed since the last frame: the old and new footprints of everything that changed.
  changed_.clear();
  stage.footprint().shown = true;
  if (whole) {
    watched_.clear();
    stage.vacated().clear();
    for (const auto& child : stage.children()) measure(*child, sm * child->matrix());
    if (overlay) measure(*overlay, sm * overlay->matrix());
    changed_.push_back(DamageRect{0, 0, target.width(), target.height()});
  } else {
    collect(stage, sm, since, true);
    if (overlay) collect(*overlay, sm * overlay->matrix(), since, false);
  }
  startKeeping();
  mergeDamage(target.width(), target.height());
  // When nearly all of it changed (a layer of snow falling over the screen), the surface is drawn
  // whole, straight into it, as a frame of a new surface is.
  double changedArea = 0;
  for (const auto& r : damage_) changedArea += static_cast<double>(r.width) * r.height;
  const bool nearlyAll = !whole && changedArea >= MOSTLY_CHANGED * target.width() * target.height();
  if (nearlyAll) damage_.assign(1, DamageRect{0, 0, target.width(), target.height()});

  if (whole || nearlyAll) {
    cairo_t* cr = cairo_create(target.cairoSurface());
    paintBackground(cr, background);
    // Objects outside the surface are skipped; a frame drawn by its changes keeps what it may.
    clip_ = frame_;
    culling_ = nearlyAll;
    drawNode(cr, stage, sm, ColorTransform(), true);
    if (overlay) drawNode(cr, *overlay, sm * overlay->matrix(), ColorTransform(), false);
    culling_ = false;
    cairo_destroy(cr);
  } else {
    drawParts(stage, overlay, sm, target, background);
  }
  cairo_surface_mark_dirty(target.cairoSurface());
  endFrame();
  return damage_;
}

void Renderer::paintBackground(cairo_t* cr, std::uint32_t background) {
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_rgba(cr, ((background >> 16) & 0xff) / 255.0, ((background >> 8) & 0xff) / 255.0,
                        (background & 0xff) / 255.0, (background >> 24) / 255.0);
  cairo_paint(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

void Renderer::drawParts(const Stage& stage, const DisplayObject* overlay, const Matrix& sm,
                         RenderSurface& target, std::uint32_t background) {
  // The rectangles are drawn together, in one walk of the stage, into a picture the size of the
  // surface, and then copied into it. Whatever touches one of them is drawn whole there, with
  // nothing clipped and at the place it has in the surface: a clip or a smaller picture would
  // change how cairo rounds gradients, filtered bitmaps and edges crossing its border, so the
  // pixels would not be those of a whole frame. Only pictures put on whole pixels (kept
  // subtrees, bitmaps at the output's scale) are copied just where the rectangles need them.
  const int width = target.width(), height = target.height();
  const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
  const std::size_t bytes = static_cast<std::size_t>(stride) * static_cast<std::size_t>(height);
  if (scratch_.size() != bytes) scratch_.assign(bytes, 0);
  cairo_surface_t* picture =
      cairo_image_surface_create_for_data(scratch_.data(), CAIRO_FORMAT_ARGB32, width, height, stride);
  cairo_t* cr = cairo_create(picture);
  PixelBox all{0, 0, 0, 0};
  for (const auto& rect : damage_) {
    cairo_rectangle(cr, rect.x, rect.y, rect.width, rect.height);
    all = unite(all, boxOf(rect));
  }
  cairo_save(cr);
  cairo_clip(cr);
  paintBackground(cr, background);
  cairo_restore(cr);
  clip_ = rectOf(all);
  within_ = &damage_;
  culling_ = true;
  drawNode(cr, stage, sm, ColorTransform(), true);
  if (overlay) drawNode(cr, *overlay, sm * overlay->matrix(), ColorTransform(), false);
  culling_ = false;
  within_ = nullptr;
  cairo_destroy(cr);
  cairo_surface_flush(picture);
  cairo_surface_destroy(picture);

  cairo_surface_t* out = target.cairoSurface();
  cairo_surface_flush(out);
  unsigned char* dst = cairo_image_surface_get_data(out);
  const int dstStride = cairo_image_surface_get_stride(out);
  for (const auto& rect : damage_)
    for (int y = rect.y; y < rect.y + rect.height; ++y)
      std::memcpy(
          dst + static_cast<std::size_t>(y) * dstStride + static_cast<std::size_t>(rect.x) * 4,
          scratch_.data() + static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(rect.x) * 4,
          static_cast<std::size_t>(rect.width) * 4);
}

bool Renderer::inView(const Footprint& f) const {
  const PixelBox box = boxOf(f);
  if (!intersects(box, boxOf(clip_))) return false;
  if (!within_ || within_->size() == 1) return true;
  for (const auto& rect : *within_)
    if (intersects(box, boxOf(rect))) return true;
  return false;
}

void Renderer::measure(const DisplayObject& o, const Matrix& m) {
  Footprint& f = o.footprint();
  f = Footprint();
  const DisplayObjectContainer* container = containerOf(o);
  if (container) container->vacated().clear();
  if (!o.visible() || o.isMask() || o.alpha() * o.colorTransform().alphaMultiplier <= 0 || !drawable(m))
    return;
  f.shown = true;
  f.blends = o.blendMode() != BlendMode::Normal;
  const int spare = FOOTPRINT_SPARE + (o.cacheAsBitmap() ? 1 : 0);
  const std::optional<Rect> own = drawnArea_.own(o, m);
  PixelBox ownBox{0, 0, 0, 0};
  if (own && own->width >= 0 && own->height >= 0) ownBox = pixelBox(*own, spare);
  PixelBox box = ownBox;
  auto add = [&](const DisplayObject& child, const Matrix& cm) {
    measure(child, cm);
    const Footprint& cf = child.footprint();
    if (!cf.shown) return;
    box = unite(box, boxOf(cf));
    f.blends = f.blends || cf.blends;
  };
  if (container) {
    for (const auto& child : container->children()) add(*child, m * child->matrix());
  } else if (o.displayKind() == DisplayKind::Button) {
    // A look may be shown by several buttons and stand elsewhere too, so it keeps no footprint
    // of its place here: the button's covers it, and the look is drawn whole wherever the
    // button is drawn.
    watched_[&o] = Watched{o.weak_from_this(), nullptr, Matrix()};
    if (auto look = drawnArea_.whole(o, m)) box = unite(box, pixelBox(*look, spare));
  }
  if (const auto& mask = o.mask())
    watched_[&o] = Watched{o.weak_from_this(), mask.get(), mask->concatenatedMatrix()};
  if (o.cacheAsBitmap()) box = {box.x0 - 1, box.y0 - 1, box.x1 + 1, box.y1 + 1};
  f.x0 = box.x0, f.y0 = box.y0, f.x1 = box.x1, f.y1 = box.y1;
  f.ownX0 = ownBox.x0, f.ownY0 = ownBox.y0, f.ownX1 = ownBox.x1, f.ownY1 = ownBox.y1;
}

void Renderer::collect(const DisplayObject& o, const Matrix& m, std::uint64_t since, bool root) {
  Footprint& f = o.footprint();
  if (!root && o.changeStamp() > since) {
    // Its own look or content changed: all it covered before and all it covers now.
    if (f.shown && !f.empty()) changed_.push_back(rectOf(boxOf(f)));
    measure(o, m);
    if (f.shown && !f.empty()) changed_.push_back(rectOf(boxOf(f)));
    return;
  }
  if (o.contentStamp() <= since || !f.shown) return;
  const DisplayObjectContainer* container = containerOf(o);
  if (!container) {
    // A button's looks are not children: one of them changed.
    if (f.shown && !f.empty()) changed_.push_back(rectOf(boxOf(f)));
    measure(o, m);
    if (f.shown && !f.empty()) changed_.push_back(rectOf(boxOf(f)));
    return;
  }
  // A subtree shown from its picture is drawn afresh from now on: all it covers is redrawn, so
  // that no pixels of the picture stay beside fresh ones.
  if (!candidates_.empty()) {
    auto found = candidates_.find(&o);
    if (found != candidates_.end() && found->second.kept) {
      found->second.kept = false;
      if (!f.empty()) changed_.push_back(rectOf(boxOf(f)));
    }
  }
  for (const auto& gone : container->vacated()) changed_.push_back(rectOf(boxOf(gone)));
  container->vacated().clear();
  PixelBox box = ownBoxOf(f);
  bool blends = o.blendMode() != BlendMode::Normal;
  for (const auto& child : container->children()) {
    collect(*child, m * child->matrix(), since, false);
    const Footprint& cf = child->footprint();
    if (!cf.shown) continue;
    box = unite(box, boxOf(cf));
    blends = blends || cf.blends;
  }
  if (o.cacheAsBitmap()) box = {box.x0 - 1, box.y0 - 1, box.x1 + 1, box.y1 + 1};
  f.x0 = box.x0, f.y0 = box.y0, f.x1 = box.x1, f.y1 = box.y1;
  f.blends = blends;
}

void Renderer::markWatched() {
  // Objects whose pixels depend on objects outside their subtree: a mask anywhere on the stage,
  // a button's looks. When those changed, the object counts as changed itself.
  // A mask is compared by value with what it was when its object was measured: the same mask,
  // with nothing in it changed, at the same place (its concatenated matrix, whatever link above
  // it was cut, moved or joined).
  for (auto it = watched_.begin(); it != watched_.end();) {
    auto o = it->second.object.lock();
    if (!o || o.get() != it->first || !o->footprint().shown) {
      it = watched_.erase(it);
      continue;
    }
    bool changed = false;
    if (const auto& mask = o->mask()) {
      changed = mask.get() != it->second.mask || mask->changeStamp() > lastSeal_ ||
                mask->contentStamp() > lastSeal_ || !(mask->concatenatedMatrix() == it->second.maskPlace);
    }
    if (o->displayKind() == DisplayKind::Button) {
      if (auto shown = static_cast<const SimpleButton&>(*o).currentStateObject())
        changed = changed || shown->changeStamp() > lastSeal_ || shown->contentStamp() > lastSeal_;
    }
    // The marks are the renderer's way of telling its next steps; nothing else of the object changes.
    if (changed) const_cast<DisplayObject&>(*o).markChanged();
    ++it;
  }
}

void Renderer::mergeDamage(int width, int height) {
  // Clipped to the surface; a rectangle joins another when their union is not much bigger than
  // both apart, and the pair that grows least joins while there are too many.
  const PixelBox surface{0, 0, width, height};
  auto worthJoining = [](const PixelBox& a, const PixelBox& b) {
    return area(unite(a, b)) <= 1.25 * (area(a) + area(b)) + 1024;
  };
  std::vector<PixelBox> boxes;
  for (const auto& raw : changed_) {
    PixelBox b = boxOf(raw);
    b = {std::max(b.x0, surface.x0), std::max(b.y0, surface.y0), std::min(b.x1, surface.x1),
         std::min(b.y1, surface.y1)};
    if (area(b) <= 0) continue;
    for (std::size_t i = 0; i < boxes.size();) {
      if (!worthJoining(boxes[i], b)) {
        ++i;
        continue;
      }
      // What it joined may now join others: look through them all again.
      b = unite(boxes[i], b);
      boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(i));
      i = 0;
    }
    boxes.push_back(b);
  }
  while (boxes.size() > MAX_DAMAGE_RECTS) {
    std::size_t bi = 0, bj = 1;
    double best = -1;
    for (std::size_t i = 0; i < boxes.size(); ++i)
      for (std::size_t j = i + 1; j < boxes.size(); ++j) {
        const double growth = area(unite(boxes[i], boxes[j])) - area(boxes[i]) - area(boxes[j]);
        if (best < 0 || growth < best) best = growth, bi = i, bj = j;
      }
    boxes[bi] = unite(boxes[bi], boxes[bj]);
    boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(bj));
  }
  damage_.clear();
  for (const auto& b : boxes) damage_.push_back(rectOf(b));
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
  // The latest change of the object's own look or of the look of any object above it: when its
  // place or colour last changed.
  struct PlacedScope {
    std::uint64_t& placed;
    std::uint64_t saved;
    ~PlacedScope() { placed = saved; }
  } placedScope{placed_, placed_};
  placed_ = root ? placeStamp(o) : std::max(placed_, o.lookStamp());
  double opacity = 1;
  ColorTransform look = ct;
  BlendMode blend = BlendMode::Normal;
  const DisplayObject* mask = nullptr;
  if (!root) {
    if (!o.visible() || o.isMask()) return;
    // Frames drawn by their changes skip what lies outside the rectangle being redrawn.
    if (culling_ && !inView(o.footprint())) return;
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
  bool autoCache = !explicitCache && !root && steady(o);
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

  auto bounds = drawnArea_.whole(o, m);
  if (!bounds) return;
  PixelBox area = pixelBox(*bounds, 2);
  if (mask) {
    Matrix maskMatrix = m * o.concatenatedMatrix().inverted() * mask->concatenatedMatrix();
    auto maskBounds = drawnArea_.whole(*mask, maskMatrix);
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
  // A mask is not drawn itself, so the renderer keeps no footprints of it.
  const bool culling = culling_;
  culling_ = false;
  drawNode(cr, mask, maskMatrix, ColorTransform(), true);
  culling_ = culling;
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
  switch (o.displayKind()) {
    case DisplayKind::Shape:
      drawGraphics(cr, static_cast<const Shape&>(o).graphics(), m, ct, opacity);
      break;
    case DisplayKind::Sprite:
      drawGraphics(cr, static_cast<const Sprite&>(o).graphics(), m, ct, opacity);
      [[fallthrough]];
    case DisplayKind::Container:
      for (const auto& child : static_cast<const DisplayObjectContainer&>(o).children())
        drawNode(cr, *child, m * child->matrix(), ct, false);
      break;
    case DisplayKind::Bitmap:
      drawBitmap(cr, static_cast<const Bitmap&>(o), m, ct, opacity);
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
      if (auto shown = static_cast<const SimpleButton&>(o).currentStateObject()) {
        // The look keeps no footprint of its own here (see measure): drawn whole.
        const bool culling = culling_;
        culling_ = false;
        drawNode(cr, *shown, m * shown->matrix(), ct, false);
        culling_ = culling;
      }
      break;
    case DisplayKind::Other:
      break;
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

  const Matrix pm = DrawnArea::bitmapPlacement(b, m);
  if (!drawable(pm)) return;
  cairo_filter_t filter = CAIRO_FILTER_NEAREST;
  if (b.smoothing()) {
    double shrink = std::sqrt(std::abs(pm.determinant()));
    filter = shrink < 0.75 ? CAIRO_FILTER_GOOD : CAIRO_FILTER_BILINEAR;
  }
  if (!deviceBitmaps_) deviceBitmaps_ = std::make_unique<DeviceBitmapCache>();
  deviceBitmaps_->draw(cr, data, source, tint, pm, filter, opacity, frames_, culling_ ? within_ : nullptr);
}

std::size_t Renderer::keptBitmapPictures() const { return deviceBitmaps_ ? deviceBitmaps_->pictures() : 0; }

std::uint64_t Renderer::placeStamp(const DisplayObject& o) {
  std::uint64_t stamp = o.lookStamp();
  for (const DisplayObject* p = o.parentObject(); p; p = p->parentObject())
    stamp = std::max(stamp, p->lookStamp());
  return stamp;
}

bool Renderer::standsStill(std::uint64_t touched) const {
  // Unchanged through the last AUTO_CACHE_FRAMES frames that changed anything: the change clock
  // says so, whichever frames drew it.
  if (looks_ <= static_cast<std::uint64_t>(AUTO_CACHE_FRAMES)) return false;
  return touched <= seals_[(looks_ - AUTO_CACHE_FRAMES) % seals_.size()];
}

void Renderer::judge(const DisplayObject& o, Candidate& c) {
  if (c.judged && c.judgedAt == o.contentStamp()) return;
  Worth w;
  weigh(o, o, true, true, w);
  c.worth = !w.unkeepable && w.cost >= AUTO_CACHE_COST;
  c.heavy = w.items >= WHOLE_FRAME_ITEMS;
  c.judged = true;
  c.judgedAt = o.contentStamp();
}

bool Renderer::keeps(const Candidate& c) const {
  // Frames drawn by their changes keep any still decoration worth it.
  return c.worth && (changesFrame_ || c.heavy);
}

bool Renderer::steady(const DisplayObject& o) {
  if (!inFrame_ || !autoCache_) return false;
  const DisplayKind kind = o.displayKind();
  if (kind != DisplayKind::Shape && kind != DisplayKind::Sprite && kind != DisplayKind::Container)
    return false;
  auto& c = candidates_[&o];
  if (c.owner.lock().get() != &o) {
    c = Candidate();
    c.owner = o.weak_from_this();
  }
  c.lastSeen = looks_;
  if (!standsStill(std::max(placed_, o.contentStamp()))) {
    // Drawn afresh now; once it stands still, its pixels are drawn again from its picture (see
    // startKeeping), so that they are those a whole frame shows.
    if (!c.waiting && !(c.judged && c.judgedAt == o.contentStamp() && !c.worth)) {
      c.waiting = true;
      waiting_.push_back(c.owner);
    }
    c.kept = false;
    return false;
  }
  judge(o, c);
  c.kept = keeps(c);
  return c.kept;
}

void Renderer::startKeeping() {
  // Subtrees that were drawn afresh while they changed and have now stood still long enough are
  // kept as pictures from this frame on: all they cover is redrawn, so the frame shows the
  // picture everywhere, as a whole frame would.
  for (std::size_t i = 0; i < waiting_.size();) {
    auto o = waiting_[i].lock();
    auto found = o ? candidates_.find(o.get()) : candidates_.end();
    const bool known = found != candidates_.end() && found->second.owner.lock() == o;
    if (known && o->onStage() && o->footprint().shown &&
        !standsStill(std::max(placeStamp(*o), o->contentStamp()))) {
      ++i;
      continue;
    }
    if (known) {
      Candidate& c = found->second;
      c.waiting = false;
      if (o->onStage() && o->footprint().shown) {
        judge(*o, c);
        c.kept = keeps(c);
        if (c.kept && !o->footprint().empty()) changed_.push_back(rectOf(boxOf(o->footprint())));
      }
    }
    waiting_[i] = std::move(waiting_.back());
    waiting_.pop_back();
  }
}

void Renderer::drawCached(cairo_t* cr, const DisplayObject& o, const Matrix& m, const ColorTransform& ct,
                          double opacity, bool exact) {
  // An object cached by its own flag is drawn at its scale and turn and put on whole pixels, so
  // moving it costs no redraw; a subtree the renderer keeps by itself is drawn exactly where it is.
  Matrix base = exact ? m : Matrix(m.a, m.b, m.c, m.d, 0, 0);
  if (!drawable(base)) return;
  // A kept picture is redrawn whenever its place changes, so it needs to hold only what the
  // frame shows.
  const PixelBox frame = boxOf(frame_);
  const PixelBox visible =
      exact ? PixelBox{frame.x0 - 1, frame.y0 - 1, frame.x1 + 1, frame.y1 + 1} : PixelBox{0, 0, 0, 0};
  auto& caches = exact ? autoCaches_ : caches_;
  auto& entry = caches[&o];
  if (!entry || entry->owner.lock().get() != &o) {
    entry = std::make_unique<SubtreeCache>();
    entry->owner = o.weak_from_this();
  }
  entry->lastUsed = frames_;
  const bool current = entry->surface && o.contentStamp() <= entry->madeAt && entry->base == base &&
                       entry->look == ct && entry->visible.x0 == visible.x0 &&
                       entry->visible.y0 == visible.y0 && entry->visible.x1 == visible.x1 &&
                       entry->visible.y1 == visible.y1;
  // Nothing in the subtree changed: the picture and its box stand as they are.
  if (!current) {
    auto bounds = drawnArea_.whole(o, base);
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
    // The picture holds the whole subtree, whatever part of it this frame redraws.
    const bool culling = culling_;
    culling_ = false;
    drawContent(inner, o, Matrix::translation(-box.x0, -box.y0) * base, ct, 1);
    culling_ = culling;
    cairo_destroy(inner);
    cairo_surface_flush(entry->surface);
    // Outside a frame the clock is sealed here, so that any later change is seen.
    entry->madeAt = inFrame_ ? frameSeal_ : DisplayObject::sealChanges();
    entry->base = base;
    entry->look = ct;
    entry->visible = visible;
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
  fillBox(cr, static_cast<int>(x), static_cast<int>(y), box.width(), box.height(), opacity,
          culling_ ? within_ : nullptr);
}

void Renderer::prune() {
  // Pictures of objects that are gone, or that were not drawn for a while, are let go.
  auto stale = [this](std::uint64_t last, std::uint64_t now) { return last + PRUNE_FRAMES < now; };
  for (auto it = caches_.begin(); it != caches_.end();)
    it = it->second->owner.expired() ? caches_.erase(it) : std::next(it);
  // Frames drawn by their changes leave out whatever lies outside the rectangles they redraw, so
  // there a picture goes only when its object is no longer shown on the stage.
  auto gone = [&](const std::weak_ptr<const DisplayObject>& owner, std::uint64_t last, std::uint64_t now) {
    auto o = owner.lock();
    if (!o) return true;
    if (!stale(last, now)) return false;
    return !incremental_ || !o->onStage() || !o->footprint().shown;
  };
  for (auto it = autoCaches_.begin(); it != autoCaches_.end();)
    it = gone(it->second->owner, it->second->lastUsed, frames_) ? autoCaches_.erase(it) : std::next(it);
  for (auto it = candidates_.begin(); it != candidates_.end();)
    it = gone(it->second.owner, it->second.lastSeen, looks_) ? candidates_.erase(it) : std::next(it);
  for (auto it = bitmaps_.begin(); it != bitmaps_.end();)
    it = it->second->data.expired() ? bitmaps_.erase(it) : std::next(it);
  if (deviceBitmaps_) deviceBitmaps_->prune(frames_);
  drawnArea_.prune();
}

}  // namespace rt
