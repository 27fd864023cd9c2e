/*
 * Keeps a Bitmap registered with the data it shows, so that changed pixels mark it changed.
 */
#include "platform/display/Bitmap.hpp"

namespace rt {

Bitmap::~Bitmap() {
  // The data may live on in other bitmaps, and its bare pointer to this object must not outlast
  // it.
  if (data_) data_->removeUser(this);
}

void Bitmap::setBitmapData(std::shared_ptr<BitmapData> data) {
  if (data == data_) return;
  if (data_) data_->removeUser(this);
  data_ = std::move(data);
  if (data_) data_->addUser(this);
  markChanged();
}

void Bitmap::setSmoothing(bool v) {
  if (smoothing_ == v) return;
  smoothing_ = v;
  markChanged();
}

void Bitmap::setPixelSnapping(PixelSnapping s) {
  if (snapping_ == s) return;
  snapping_ = s;
  markChanged();
}

std::optional<Rect> Bitmap::contentBounds(const Matrix& m) const {
  if (!data_) return std::nullopt;
  return m.transformRect(data_->rect());
}

bool Bitmap::hitTestLocal(const Point& p) const {
  // The right and bottom edges are outside: at width 10, x 9.9 hits and 10 does not.
  return data_ && p.x >= 0 && p.y >= 0 && p.x < data_->width() && p.y < data_->height();
}

}  // namespace rt
