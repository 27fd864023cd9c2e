#include "platform/display/render/DeviceBitmapCache.hpp"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/display/render/BoxFill.hpp"
#include "platform/display/render/FillWithOpacity.hpp"

namespace rt {

namespace {

void setMatrix(cairo_t* cr, const Matrix& m) {
  cairo_matrix_t cm{m.a, m.b, m.c, m.d, m.tx, m.ty};
  cairo_set_matrix(cr, &cm);
}

// A scale that a kept picture can stand for: finite, neither tiny nor huge.
bool keepableScale(double s) { return std::isfinite(s) && std::abs(s) > 1.0 / 64 && std::abs(s) < 64; }

std::size_t pictureBytes(cairo_surface_t* picture) {
  return static_cast<std::size_t>(cairo_image_surface_get_stride(picture)) *
         static_cast<std::size_t>(cairo_image_surface_get_height(picture));
}

// The whole pixels [first, first + count) that the span [origin, origin + length) touches.
void pixelSpan(double origin, double length, int& first, int& count) {
  double lo = std::min(origin, origin + length), hi = std::max(origin, origin + length);
  first = static_cast<int>(std::floor(lo));
  count = static_cast<int>(std::ceil(hi)) - first;
}

}  // namespace

DeviceBitmapCache::Entry::~Entry() {
  if (picture) cairo_surface_destroy(picture);
}

DeviceBitmapCache::~DeviceBitmapCache() {
  if (scratchCr_) cairo_destroy(scratchCr_);
  if (scratch_) cairo_surface_destroy(scratch_);
}

std::size_t DeviceBitmapCache::KeyHash::operator()(const Key& k) const {
  std::uint64_t h = reinterpret_cast<std::uintptr_t>(k.data);
  auto mix = [&h](std::uint64_t v) { h = (h ^ v) * 0x100000001b3ull + (h >> 29); };
  mix(static_cast<std::uint64_t>(k.a));
  mix(static_cast<std::uint64_t>(k.d));
  mix((static_cast<std::uint64_t>(static_cast<std::uint32_t>(k.px)) << 32) |
      static_cast<std::uint32_t>(k.py));
  mix(static_cast<std::uint64_t>(k.filter) * 2 + (k.tinted ? 1 : 0));
  return static_cast<std::size_t>(h);
}

std::size_t DeviceBitmapCache::pictures() const {
  std::size_t n = 0;
  for (const auto& [key, entry] : entries_) n += entry->picture ? 1 : 0;
  return n;
}

bool DeviceBitmapCache::hasClearBorder(const BitmapData& data) {
  const int w = data.width(), h = data.height();
  auto clear = [&data](int x, int y) { return (data.getPixel32(x, y) >> 24) == 0; };
  for (int x = 0; x < w; ++x)
    if (!clear(x, 0) || !clear(x, h - 1)) return false;
  for (int y = 0; y < h; ++y)
    if (!clear(0, y) || !clear(w - 1, y)) return false;
  return w > 0 && h > 0;
}

bool DeviceBitmapCache::clearBorder(const std::shared_ptr<const BitmapData>& data,
                                    const ColorTransform& tint) {
  // An alpha offset makes transparent pixels show.
  if (tint.alphaOffset > 0) return false;
  Border& b = borders_[data.get()];
  if (b.data.lock() != data || b.version != data->version()) {
    b.data = data;
    b.version = data->version();
    b.clear = hasClearBorder(*data);
  }
  return b.clear;
}

void DeviceBitmapCache::paint(cairo_t* cr, cairo_surface_t* source, int width, int height, const Matrix& m,
                              int filter, double opacity, bool clearBorder) {
  setMatrix(cr, m);
  cairo_set_source_surface(cr, source, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), static_cast<cairo_filter_t>(filter));
  // The rectangle gives the edges their coverage; padding keeps the filter from fading them twice.
  cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
  if (clearBorder && m.b == 0 && m.c == 0) {
    // Around a transparent border the padding is transparent too: nothing needs edge coverage.
    int left, top, w, h;
    pixelSpan(m.tx, m.a * width, left, w);
    pixelSpan(m.ty, m.d * height, top, h);
    cairo_identity_matrix(cr);
    cairo_rectangle(cr, left, top, w, h);
  } else {
    cairo_rectangle(cr, 0, 0, width, height);
  }
  fillWithOpacity(cr, opacity);
  cairo_identity_matrix(cr);
}

void DeviceBitmapCache::draw(cairo_t* cr, const std::shared_ptr<const BitmapData>& data,
                             cairo_surface_t* source, const ColorTransform& tint, const Matrix& m, int filter,
                             double opacity, std::uint64_t frame, const std::vector<DamageRect>* within) {
  cairo_identity_matrix(cr);
  const int width = data->width(), height = data->height();
  const bool unturned = m.b == 0 && m.c == 0;
  const bool plainCopy = std::abs(m.a - 1) < 1e-9 && std::abs(m.d - 1) < 1e-9 && m.tx == std::floor(m.tx) &&
                         m.ty == std::floor(m.ty);
  // Turned, skewed or already on whole pixels at scale 1: cairo's own copy is as quick.
  if (!unturned || plainCopy || !keepableScale(m.a) || !keepableScale(m.d) ||
      std::abs(m.a * width * m.d * height) > MAX_PICTURE_PIXELS) {
    paint(cr, source, width, height, m, filter, opacity);
    return;
  }
  prune(frame);
  const bool clear = clearBorder(data, tint);
  // Drawings that never come to rest at one place outside frames (nothing lets them go then).
  if (entries_.size() >= MAX_ENTRIES) {
    entries_.clear();
    bytes_ = 0;
  }
  // The offset is put in the middle of its 128th of a pixel, for the picture and for the direct
  // drawing alike: the pixels of a bitmap at a place then do not depend on where it was before.
  const double wholeX = std::floor(m.tx), wholeY = std::floor(m.ty);
  const int px = std::clamp(static_cast<int>((m.tx - wholeX) * PHASES), 0, PHASES - 1);
  const int py = std::clamp(static_cast<int>((m.ty - wholeY) * PHASES), 0, PHASES - 1);
  const double fx = (px + 0.5) / PHASES, fy = (py + 0.5) / PHASES;
  const Matrix placed(m.a, 0, 0, m.d, wholeX + fx, wholeY + fy);
  const Key key{data.get(),
                !tint.isIdentity(),
                filter,
                std::llround(m.a * 4294967296.0),
                std::llround(m.d * 4294967296.0),
                px,
                py};
  auto& slot = entries_[key];
  if (slot && (slot->data.lock() != data || slot->version != data->version() || !(slot->tint == tint))) {
    if (slot->picture) bytes_ -= pictureBytes(slot->picture);
    slot.reset();
  }
  int left, top, w, h;
  pixelSpan(fx, m.a * width, left, w);
  pixelSpan(fy, m.d * height, top, h);
  const Matrix inPicture(m.a, 0, 0, m.d, fx - left, fy - top);
  const int x = static_cast<int>(wholeX) + left, y = static_cast<int>(wholeY) + top;
  cairo_surface_t* picture = nullptr;
  if (!slot) {
    // Seen for the first time: drawn as its picture would be, straight where that picture would
    // be copied or else in a picture used for every such drawing, and remembered; a picture of
    // its own is kept from the second time.
    slot = std::make_unique<Entry>();
    slot->data = data;
    slot->version = data->version();
    slot->tint = tint;
    slot->lastUsed = frame;
    if (clear && paintInPlace(cr, x, y, w, h, source, width, height, inPicture, filter, opacity)) return;
    picture = scratchPicture(w, h);
    if (picture) paintPicture(scratchCr_, source, width, height, inPicture, filter, clear);
  } else if (!slot->picture) {
    slot->picture = makePicture(source, width, height, inPicture, w, h, filter, clear);
  }
  slot->lastUsed = frame;
  if (slot->picture) picture = slot->picture;
  if (!picture) {
    paint(cr, source, width, height, placed, filter, opacity, clear);
    return;
  }
  cairo_set_source_surface(cr, picture, x, y);
  fillBox(cr, x, y, w, h, opacity, within);
}

bool DeviceBitmapCache::paintInPlace(cairo_t* cr, int x, int y, int w, int h, cairo_surface_t* source,
                                     int width, int height, const Matrix& m, int filter, double opacity) {
  // Drawn through a surface over the target's own pixels of the picture's box, the drawing meets
  // the pixels below as the picture's copy would, with the same sample in every pixel: the box
  // is filled whole (a clear border) and no clip of `cr` cuts it.
  cairo_surface_t* target = cairo_get_group_target(cr);
  if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE ||
      cairo_image_surface_get_format(target) != CAIRO_FORMAT_ARGB32)
    return false;
  double ox = 0, oy = 0;
  cairo_surface_get_device_offset(target, &ox, &oy);
  if (ox != std::floor(ox) || oy != std::floor(oy)) return false;
  const int dx = x + static_cast<int>(ox), dy = y + static_cast<int>(oy);
  if (dx < 0 || dy < 0 || dx + w > cairo_image_surface_get_width(target) ||
      dy + h > cairo_image_surface_get_height(target))
    return false;
  double cx0, cy0, cx1, cy1;
  cairo_clip_extents(cr, &cx0, &cy0, &cx1, &cy1);
  if (x < cx0 || y < cy0 || x + w > cx1 || y + h > cy1) return false;
  cairo_surface_flush(target);
  const int stride = cairo_image_surface_get_stride(target);
  unsigned char* pixels = cairo_image_surface_get_data(target) + static_cast<std::size_t>(dy) * stride +
                          static_cast<std::size_t>(dx) * 4;
  cairo_surface_t* view = cairo_image_surface_create_for_data(pixels, CAIRO_FORMAT_ARGB32, w, h, stride);
  cairo_t* inner = cairo_create(view);
  paint(inner, source, width, height, m, filter, opacity, true);
  cairo_destroy(inner);
  cairo_surface_flush(view);
  cairo_surface_destroy(view);
  cairo_surface_mark_dirty(target);
  return true;
}

void DeviceBitmapCache::paintPicture(cairo_t* cr, cairo_surface_t* source, int width, int height,
                                     const Matrix& m, int filter, bool clear) {
  // The drawing over transparent pixels, with the picture's top-left pixel where the whole pixel
  // (left, top) of the output is.
  paint(cr, source, width, height, m, filter, 1, clear);
  cairo_surface_flush(cairo_get_target(cr));
}

cairo_surface_t* DeviceBitmapCache::scratchPicture(int w, int h) {
  if (w <= 0 || h <= 0) return nullptr;
  if (scratch_ &&
      (cairo_image_surface_get_width(scratch_) < w || cairo_image_surface_get_height(scratch_) < h)) {
    w = std::max(w, cairo_image_surface_get_width(scratch_));
    h = std::max(h, cairo_image_surface_get_height(scratch_));
    cairo_destroy(scratchCr_);
    cairo_surface_destroy(scratch_);
    scratchCr_ = nullptr;
    scratch_ = nullptr;
  }
  if (!scratch_) {
    scratch_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    if (cairo_surface_status(scratch_) != CAIRO_STATUS_SUCCESS) {
      cairo_surface_destroy(scratch_);
      scratch_ = nullptr;
      return nullptr;
    }
    scratchCr_ = cairo_create(scratch_);
  }
  // Only the corner the drawing uses is cleared; what lies beyond it is never copied.
  cairo_surface_flush(scratch_);
  unsigned char* pixels = cairo_image_surface_get_data(scratch_);
  const int stride = cairo_image_surface_get_stride(scratch_);
  for (int y = 0; y < h; ++y)
    std::memset(pixels + static_cast<std::size_t>(y) * stride, 0, static_cast<std::size_t>(w) * 4);
  cairo_surface_mark_dirty(scratch_);
  return scratch_;
}

cairo_surface_t* DeviceBitmapCache::makePicture(cairo_surface_t* source, int width, int height,
                                                const Matrix& m, int w, int h, int filter, bool clear) {
  if (w <= 0 || h <= 0) return nullptr;
  const std::size_t bytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
  if (bytes_ + bytes > MAX_BYTES) return nullptr;
  cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  if (cairo_surface_status(picture) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(picture);
    return nullptr;
  }
  cairo_t* cr = cairo_create(picture);
  paintPicture(cr, source, width, height, m, filter, clear);
  cairo_destroy(cr);
  bytes_ += pictureBytes(picture);
  return picture;
}

void DeviceBitmapCache::prune(std::uint64_t frame) {
  if (frame < prunedAt_ + KEEP_FRAMES) return;
  prunedAt_ = frame;
  for (auto it = entries_.begin(); it != entries_.end();) {
    const Entry& e = *it->second;
    if (e.lastUsed + KEEP_FRAMES <= frame || e.data.expired()) {
      if (e.picture) bytes_ -= pictureBytes(e.picture);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = borders_.begin(); it != borders_.end();)
    it = it->second.data.expired() ? borders_.erase(it) : std::next(it);
}

}  // namespace rt
