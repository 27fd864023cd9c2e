/*
 * Wraps a cairo ARGB32 image surface and moves its pixels out as single colours, bitmap data or
 * PNG files. Pixels stay premultiplied in memory; only reading a single pixel converts back to
 * plain colour. Both PNG writers end in the same helper, which logs a failure and returns false.
 */
#include "platform/display/render/RenderSurface.hpp"

#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace rt {

namespace {

// Divides each channel by alpha, rounding to nearest: 0x80402010 has alpha 128, so red 64 becomes
// (64 * 255 + 64) / 128 = 128 and the result is 0x80804020. Alpha 0 returns early to avoid
// dividing by zero, and the cap at 255 keeps a channel larger than its alpha from spilling into
// its neighbour.
std::uint32_t unpremultiply(std::uint32_t p) {
  std::uint32_t a = p >> 24;
  if (a == 255) return p;
  if (a == 0) return 0;
  auto ch = [a](std::uint32_t c) { return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a); };
  return (a << 24) | (ch((p >> 16) & 0xff) << 16) | (ch((p >> 8) & 0xff) << 8) | ch(p & 0xff);
}

bool savePng(cairo_surface_t* surface, const std::string& path) {
  cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
  if (status != CAIRO_STATUS_SUCCESS) {
    std::fprintf(stderr, "frostpop: cannot write %s: %s\n", path.c_str(), cairo_status_to_string(status));
    return false;
  }
  return true;
}

// Counts from 1, so 0 can stand for no surface, as in the renderer's record of its last frame.
std::uint64_t nextSerial() {
  static std::uint64_t serial = 0;
  return ++serial;
}

}  // namespace

// Sizes below 1 are raised to 1. The surface is created from the members, so width_ and height_
// must stay declared before it.
RenderSurface::RenderSurface(int width, int height)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_)),
      serial_(nextSerial()) {
  if (!ok()) {
    // Too big for memory: a 1 x 1 picture stands in, so drawing and reading stay safe.
    std::fprintf(stderr, "frostpop: no %d x %d picture: %s\n", width_, height_,
                 cairo_status_to_string(cairo_surface_status(surface_)));
    cairo_surface_destroy(surface_);
    width_ = height_ = 1;
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
  }
}

bool RenderSurface::ok() const { return cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS; }

RenderSurface::~RenderSurface() { cairo_surface_destroy(surface_); }

std::uint32_t RenderSurface::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  // Cairo may hold pending drawing; flushing comes before direct memory reads.
  cairo_surface_flush(surface_);
  const std::uint8_t* row = data() + static_cast<std::size_t>(y) * strideBytes();
  std::uint32_t p;
  std::memcpy(&p, row + x * 4, 4);
  return unpremultiply(p);
}

void RenderSurface::clear(std::uint32_t argb) {
  cairo_t* cr = cairo_create(surface_);
  // SOURCE replaces pixels, alpha included; with the default OVER, clearing to transparent would
  // change nothing.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_rgba(cr, ((argb >> 16) & 0xff) / 255.0, ((argb >> 8) & 0xff) / 255.0,
                        (argb & 0xff) / 255.0, (argb >> 24) / 255.0);
  cairo_paint(cr);
  cairo_destroy(cr);
}

const std::uint8_t* RenderSurface::data() const { return cairo_image_surface_get_data(surface_); }

int RenderSurface::strideBytes() const { return cairo_image_surface_get_stride(surface_); }

bool RenderSurface::writePng(const std::string& path) const { return savePng(surface_, path); }

std::shared_ptr<BitmapData> RenderSurface::toBitmapData() const {
  cairo_surface_flush(surface_);
  auto bitmap = std::make_shared<BitmapData>(width_, height_, true, 0);
  // Rows are copied singly because the surface's stride may exceed width * 4. The destination
  // offset counts pixels, the source offset bytes.
  for (int y = 0; y < height_; ++y)
    std::memcpy(bitmap->data() + static_cast<std::size_t>(y) * width_,
                data() + static_cast<std::size_t>(y) * strideBytes(), static_cast<std::size_t>(width_) * 4);
  bitmap->markChanged();
  return bitmap;
}

bool writePng(const BitmapData& data, const std::string& path) {
  if (data.width() <= 0 || data.height() <= 0) {
    std::fprintf(stderr, "frostpop: cannot write %s: the bitmap is empty\n", path.c_str());
    return false;
  }
  // The surface borrows the bitmap's pixels without copying, so it must be destroyed while data is
  // alive. The const_cast only satisfies cairo's signature; writing the PNG just reads them.
  cairo_surface_t* surface = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(data.data())), CAIRO_FORMAT_ARGB32,
      data.width(), data.height(), data.strideBytes());
  bool ok = savePng(surface, path);
  cairo_surface_destroy(surface);
  return ok;
}

}  // namespace rt
