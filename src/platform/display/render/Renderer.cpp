#include "platform/display/render/Renderer.hpp"

#include <cairo.h>

#include <cstring>

#include "platform/display/TextField.hpp"
#include "platform/display/render/CairoPaint.hpp"
#include "platform/display/render/TextPainter.hpp"

namespace rt {

namespace {

// How often (in frames) pictures and records of objects that are gone are let go.
constexpr std::uint64_t PRUNE_FRAMES = 60;
// A frame whose rectangles cover this share of the surface is drawn whole.
constexpr double MOSTLY_CHANGED = 0.85;

}  // namespace

Renderer::Renderer() : tracker_(drawnArea_), painter_(drawnArea_, keeper_) {}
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

StageFrame Renderer::beginFrame(const RenderSurface& target, bool changedSomething, bool byChanges) {
  StageFrame frame;
  frame.seal = DisplayObject::sealChanges();
  frame.surface = PixelBox{0, 0, target.width(), target.height()};
  frame.byChanges = byChanges;
  painter_.beginFrame();
  keeper_.beginFrame(frame.seal, changedSomething);
  return frame;
}

void Renderer::endFrame() {
  if (painter_.frames() % PRUNE_FRAMES != 0) return;
  painter_.prune(drawsByChanges_);
  keeper_.prune(drawsByChanges_);
  drawnArea_.prune();
}

void Renderer::renderStage(const Stage& stage, RenderSurface& target, std::uint32_t background) {
  target.clear(background);
  cairo_t* cr = cairo_create(target.cairoSurface());
  const StageFrame frame = beginFrame(target, true, false);
  // The rectangles it would redraw go nowhere: the whole surface is drawn.
  std::vector<DamageRect> unused;
  keeper_.startKeeping(false, unused);
  DrawMode mode;
  mode.frame = &frame;
  painter_.draw(cr, stage, stageMatrix(stage, target.width(), target.height()), false, mode);
  endFrame();
  cairo_destroy(cr);
  cairo_surface_mark_dirty(target.cairoSurface());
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
  drawsByChanges_ = true;
  if (!whole) tracker_.markDependants(lastSeal_);
  const std::uint64_t since = lastSeal_;
  // A frame drawn again with nothing changed since the last (an expose) is not one more frame
  // that subtrees stood still: it keeps the pictures the last frame kept.
  const bool changedSomething =
      since == 0 || stage.contentStamp() > since || (overlay && overlay->contentStamp() > since);
  const StageFrame frame = beginFrame(target, changedSomething, true);
  lastSeal_ = frame.seal;

  // What changed since the last frame: the old and new footprints of everything that changed.
  if (whole)
    tracker_.measureAll(stage, overlay, sm, frame.surface);
  else
    tracker_.collect(stage, overlay, sm, since, keeper_);
  keeper_.startKeeping(true, tracker_.gathered());
  std::vector<DamageRect>& damage = tracker_.damage();
  tracker_.merge(target.width(), target.height());
  // When nearly all of it changed (a layer of snow falling over the screen), the surface is drawn
  // whole, straight into it, as a frame of a new surface is.
  double changedArea = 0;
  for (const auto& r : damage) changedArea += static_cast<double>(r.width) * r.height;
  const bool nearlyAll = !whole && changedArea >= MOSTLY_CHANGED * target.width() * target.height();
  if (nearlyAll) damage.assign(1, rectOf(frame.surface));

  if (whole || nearlyAll) {
    cairo_t* cr = cairo_create(target.cairoSurface());
    paintBackground(cr, background);
    // Objects outside the surface are skipped; a frame drawn by its changes keeps what it may.
    const Culling outside{frame.surface, nullptr};
    DrawMode mode;
    mode.frame = &frame;
    mode.culling = nearlyAll ? &outside : nullptr;
    painter_.draw(cr, stage, sm, false, mode);
    if (overlay) painter_.draw(cr, *overlay, sm * overlay->matrix(), true, mode);
    cairo_destroy(cr);
  } else {
    drawParts(stage, overlay, sm, target, background, frame);
  }
  cairo_surface_mark_dirty(target.cairoSurface());
  endFrame();
  return damage;
}

void Renderer::drawParts(const Stage& stage, const DisplayObject* overlay, const Matrix& sm,
                         RenderSurface& target, std::uint32_t background, const StageFrame& frame) {
  // The rectangles are drawn together, in one walk of the stage, into a picture the size of the
  // surface, and then copied into it. Whatever touches one of them is drawn whole there, with
  // nothing clipped and at the place it has in the surface: a clip or a smaller picture would
  // change how cairo rounds gradients, filtered bitmaps and edges crossing its border, so the
  // pixels would not be those of a whole frame. Only pictures put on whole pixels (kept
  // subtrees, bitmaps at the output's scale) are copied just where the rectangles need them.
  const std::vector<DamageRect>& damage = tracker_.damage();
  const int width = target.width(), height = target.height();
  const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
  const std::size_t bytes = static_cast<std::size_t>(stride) * static_cast<std::size_t>(height);
  if (scratch_.size() != bytes) scratch_.assign(bytes, 0);
  cairo_surface_t* picture =
      cairo_image_surface_create_for_data(scratch_.data(), CAIRO_FORMAT_ARGB32, width, height, stride);
  cairo_t* cr = cairo_create(picture);
  Culling redrawn{PixelBox{}, &damage};
  for (const auto& rect : damage) {
    cairo_rectangle(cr, rect.x, rect.y, rect.width, rect.height);
    redrawn.all = unite(redrawn.all, boxOf(rect));
  }
  cairo_save(cr);
  cairo_clip(cr);
  paintBackground(cr, background);
  cairo_restore(cr);
  DrawMode mode;
  mode.frame = &frame;
  mode.culling = &redrawn;
  painter_.draw(cr, stage, sm, false, mode);
  if (overlay) painter_.draw(cr, *overlay, sm * overlay->matrix(), true, mode);
  cairo_destroy(cr);
  cairo_surface_flush(picture);
  cairo_surface_destroy(picture);

  cairo_surface_t* out = target.cairoSurface();
  cairo_surface_flush(out);
  unsigned char* dst = cairo_image_surface_get_data(out);
  const int dstStride = cairo_image_surface_get_stride(out);
  for (const auto& rect : damage)
    for (int y = rect.y; y < rect.y + rect.height; ++y)
      std::memcpy(
          dst + static_cast<std::size_t>(y) * dstStride + static_cast<std::size_t>(rect.x) * 4,
          scratch_.data() + static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(rect.x) * 4,
          static_cast<std::size_t>(rect.width) * 4);
}

void Renderer::drawPlaced(const DisplayObject& object, RenderSurface& target, const Matrix& m) {
  cairo_t* cr = cairo_create(target.cairoSurface());
  painter_.draw(cr, object, m * object.matrix(), true, DrawMode());
  cairo_destroy(cr);
}

void Renderer::draw(const DisplayObject& object, RenderSurface& target, const Matrix& m) {
  cairo_t* cr = cairo_create(target.cairoSurface());
  painter_.draw(cr, object, m, false, DrawMode());
  cairo_destroy(cr);
}

void Renderer::draw(const DisplayObject& object, BitmapData& target, const Matrix& m) {
  if (target.width() <= 0 || target.height() <= 0) return;
  cairo_surface_t* surface = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(target.data()), CAIRO_FORMAT_ARGB32, target.width(), target.height(),
      target.strideBytes());
  cairo_t* cr = cairo_create(surface);
  painter_.draw(cr, object, m, false, DrawMode());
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

}  // namespace rt
