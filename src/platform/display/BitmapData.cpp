/*
 * Stores premultiplied pixels and converts at the border: writes premultiply, reads divide the
 * alpha out again. The writing methods end in markChanged(), which raises the version and marks
 * the objects showing the pixels. Drawing display objects is left to one installed function that
 * all bitmaps share.
 */
#include "platform/display/BitmapData.hpp"

#include <algorithm>
#include <cmath>

#include "platform/display/DisplayObject.hpp"

namespace rt {

namespace {

BitmapData::Drawer& drawer() {
  static BitmapData::Drawer instance;
  return instance;
}

std::uint32_t premultiply(std::uint32_t argb) {
  std::uint32_t a = argb >> 24;
  if (a == 255) return argb;
  // The 127 rounds to the nearest value: channel 101 at alpha 128 is 50.7 and is stored as 51.
  auto ch = [a](std::uint32_t c) { return (c * a + 127) / 255; };
  return (a << 24) | (ch((argb >> 16) & 0xff) << 16) | (ch((argb >> 8) & 0xff) << 8) | ch(argb & 0xff);
}

std::uint32_t unpremultiply(std::uint32_t p) {
  std::uint32_t a = p >> 24;
  if (a == 255) return p;
  // Avoids a division by zero; the colour of a fully transparent pixel is not kept.
  if (a == 0) return 0;
  // Rounding makes the round trip inexact: the 51 stored at alpha 128 reads back as 102, not 101.
  // The cap holds channels greater than their alpha, which writes through data() can leave, within
  // a byte.
  auto ch = [a](std::uint32_t c) { return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a); };
  return (a << 24) | (ch((p >> 16) & 0xff) << 16) | (ch((p >> 8) & 0xff) << 8) | ch(p & 0xff);
}

}  // namespace

void BitmapData::markChanged() {
  ++version_;
  // Many writes in a row (pixel by pixel) tell the users once until the clock moves on.
  if (users_.empty()) return;
  const std::uint64_t now = DisplayObject::changeClock();
  // A user that joins after this tick's marking is not reached by later writes in the same tick;
  // Bitmap::setBitmapData marks its own object for that reason among others.
  if (usersMarkedAt_ == now) return;
  usersMarkedAt_ = now;
  for (auto* user : users_) user->markChanged();
}

void BitmapData::removeUser(DisplayObject* user) {
  // Takes out one entry per call, to match one addUser(); an unknown user is ignored.
  auto it = std::find(users_.begin(), users_.end(), user);
  if (it != users_.end()) users_.erase(it);
}

BitmapData::BitmapData(int width, int height, bool transparent, std::uint32_t fillArgb)
    : width_(std::max(0, width)), height_(std::max(0, height)), transparent_(transparent) {
  if (!transparent_) fillArgb |= 0xff000000u;
  // Widened before multiplying, so that large sizes do not overflow int.
  pixels_.assign(static_cast<std::size_t>(width_) * height_, premultiply(fillArgb));
}

std::uint32_t BitmapData::getPixel32(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return unpremultiply(pixels_[static_cast<std::size_t>(y) * width_ + x]);
}

void BitmapData::setPixel32(int x, int y, std::uint32_t argb) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  if (!transparent_) argb |= 0xff000000u;
  pixels_[static_cast<std::size_t>(y) * width_ + x] = premultiply(argb);
  markChanged();
}

void BitmapData::fillRect(const Rect& area, std::uint32_t argb) {
  if (!transparent_) argb |= 0xff000000u;
  std::uint32_t p = premultiply(argb);
  // Clamped as reals first, so that huge or broken rectangles stay harmless.
  auto clampTo = [](double v, int hi) {
    // An edge that is infinite or not a number becomes 0, so an infinite right edge fills nothing.
    return std::isfinite(v) ? static_cast<int>(std::clamp(v, 0.0, double(hi))) : 0;
  };
  // Edges grow outwards to whole pixels: from x 1.5 to 3.2, columns 1, 2 and 3 are filled.
  int x0 = clampTo(std::floor(area.x), width_);
  int y0 = clampTo(std::floor(area.y), height_);
  int x1 = clampTo(std::ceil(area.right()), width_);
  int y1 = clampTo(std::ceil(area.bottom()), height_);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) pixels_[static_cast<std::size_t>(y) * width_ + x] = p;
  markChanged();
}

bool BitmapData::draw(const DisplayObject& source, const Matrix& m, bool smoothing) {
  if (!drawer()) return false;
  drawer()(*this, source, m, smoothing);
  markChanged();
  return true;
}

void BitmapData::setDrawer(Drawer d) { drawer() = std::move(d); }
bool BitmapData::hasDrawer() { return static_cast<bool>(drawer()); }

}  // namespace rt
