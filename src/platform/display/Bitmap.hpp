#pragma once
// Shows shared pixel data. With pixel snapping the renderer puts it on whole screen pixels;
// with smoothing it filters when drawn scaled or turned. Like shapes, it takes no pointer events
// of its own: its parent does.
#include <memory>

#include "platform/display/BitmapData.hpp"
#include "platform/display/DisplayObject.hpp"

namespace rt {

enum class PixelSnapping { Never, Always, Auto };

class Bitmap : public DisplayObject {
 public:
  explicit Bitmap(std::shared_ptr<BitmapData> data = nullptr, PixelSnapping snapping = PixelSnapping::Auto,
                  bool smoothing = false)
      : data_(std::move(data)), snapping_(snapping), smoothing_(smoothing) {
    if (data_) data_->addUser(this);
  }
  ~Bitmap() override;

  const std::shared_ptr<BitmapData>& bitmapData() const { return data_; }
  void setBitmapData(std::shared_ptr<BitmapData> data);
  bool smoothing() const { return smoothing_; }
  void setSmoothing(bool v);
  PixelSnapping pixelSnapping() const { return snapping_; }
  void setPixelSnapping(PixelSnapping s);

  DisplayKind displayKind() const override { return DisplayKind::Bitmap; }

  std::optional<Rect> contentBounds(const Matrix& m) const override;
  bool hitTestLocal(const Point& local) const override;

 private:
  std::shared_ptr<BitmapData> data_;
  PixelSnapping snapping_ = PixelSnapping::Auto;
  bool smoothing_ = false;
};

}  // namespace rt
