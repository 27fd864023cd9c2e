#include "platform/display/Bitmap.hpp"

namespace rt {

std::optional<Rect> Bitmap::contentBounds(const Matrix& m) const {
  if (!data_) return std::nullopt;
  return m.transformRect(data_->rect());
}

bool Bitmap::hitTestLocal(const Point& p) const {
  return data_ && p.x >= 0 && p.y >= 0 && p.x < data_->width() && p.y < data_->height();
}

}  // namespace rt
