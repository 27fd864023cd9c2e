#pragma once
// A picture the renderer draws into: 32-bit pixels with alpha (premultiplied, cairo's ARGB32),
// owned by this object. Hosts draw frames into one and present it or save it as PNG.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/display/BitmapData.hpp"

typedef struct _cairo_surface cairo_surface_t;

namespace rt {

class RenderSurface {
 public:
  RenderSurface(int width, int height);
  ~RenderSurface();
  RenderSurface(const RenderSurface&) = delete;
  RenderSurface& operator=(const RenderSurface&) = delete;

  // False only when not even a 1 x 1 picture could be made.
  bool ok() const;
  // The size asked for, or 1 x 1 when that was more than memory holds (with a log line).
  int width() const { return width_; }
  int height() const { return height_; }
  // Plain (not premultiplied) 0xAARRGGBB; 0 outside.
  std::uint32_t pixel(int x, int y) const;
  // Fills every pixel with a plain 0xAARRGGBB colour.
  void clear(std::uint32_t argb = 0);
  // Premultiplied pixels, strideBytes() per row.
  const std::uint8_t* data() const;
  int strideBytes() const;
  // False (with a log line) when the file cannot be written.
  bool writePng(const std::string& path) const;
  // A copy of the pixels as bitmap data.
  std::shared_ptr<BitmapData> toBitmapData() const;

  cairo_surface_t* cairoSurface() const { return surface_; }
  // A number no other surface of this process has had (a renderer knows the surface it drew into
  // last, even when a new one takes the old one's memory).
  std::uint64_t serial() const { return serial_; }

 private:
  int width_;
  int height_;
  cairo_surface_t* surface_;
  std::uint64_t serial_;
};

// Writes bitmap data as PNG; false (with a log line) when the file cannot be written.
bool writePng(const BitmapData& data, const std::string& path);

}  // namespace rt
