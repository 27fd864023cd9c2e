#pragma once
// Pixel data shared by any number of Bitmaps: 32-bit pixels, alpha premultiplied, row by row
// (the layout a cairo ARGB32 image surface uses, so a renderer can draw it as it stands).
// Reads and writes through getPixel32/setPixel32 use plain (not premultiplied) 0xAARRGGBB.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/display/Matrix.hpp"
#include "platform/display/Rect.hpp"

namespace rt {

class DisplayObject;

class BitmapData {
 public:
  // Filled with `fillArgb`; an opaque bitmap ignores the fill's alpha.
  BitmapData(int width, int height, bool transparent = true, std::uint32_t fillArgb = 0);

  int width() const { return width_; }
  int height() const { return height_; }
  bool transparent() const { return transparent_; }
  Rect rect() const { return Rect(0, 0, width_, height_); }

  // 0 outside the bitmap.
  std::uint32_t getPixel32(int x, int y) const;
  std::uint32_t getPixel(int x, int y) const { return getPixel32(x, y) & 0xffffff; }
  void setPixel32(int x, int y, std::uint32_t argb);
  void fillRect(const Rect& area, std::uint32_t argb);

  // Premultiplied pixels, width() per row.
  std::uint32_t* data() { return pixels_.data(); }
  const std::uint32_t* data() const { return pixels_.data(); }
  int strideBytes() const { return width_ * 4; }
  // Changes with every write (renderers re-upload when it moves). Call markChanged after writing
  // through data().
  std::uint64_t version() const { return version_; }
  void markChanged();

  // The objects that show these pixels: each change of the pixels marks them changed.
  void addUser(DisplayObject* user) { users_.push_back(user); }
  void removeUser(DisplayObject* user);

  // Draws a display object (with `m` from its own coordinates to the bitmap's) into the pixels.
  // Drawing is the renderer's: without a drawer installed this does nothing and returns false.
  using Drawer =
      std::function<void(BitmapData& target, const DisplayObject& source, const Matrix& m, bool smoothing)>;
  bool draw(const DisplayObject& source, const Matrix& m = Matrix(), bool smoothing = false);
  static void setDrawer(Drawer drawer);
  static bool hasDrawer();

 private:
  int width_ = 0;
  int height_ = 0;
  bool transparent_ = true;
  std::vector<std::uint32_t> pixels_;
  std::uint64_t version_ = 0;
  std::vector<DisplayObject*> users_;
  std::uint64_t usersMarkedAt_ = 0;
};

}  // namespace rt
