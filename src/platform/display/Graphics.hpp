#pragma once
// The vector drawing of a Shape, Sprite or MovieClip: an ordered list of painted paths, drawn
// first to last. Drawings made by the clip library are shared between instances and copied on
// the first change.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/display/ShapeItem.hpp"

namespace rt {

class DisplayObject;

class Graphics {
 public:
  using Items = std::vector<ShapeItem>;

  Graphics() = default;
  explicit Graphics(std::shared_ptr<const Items> items) : items_(std::move(items)) {}
  // A copy draws the same but belongs to no object (its owner stays its own).
  Graphics(const Graphics& other);
  Graphics& operator=(const Graphics& other);

  // The object that shows this drawing: it is marked changed with every change of the drawing.
  void setOwner(DisplayObject* owner) { owner_ = owner; }

  const Items& items() const;
  // The items as a shared, immutable list (renderers may key caches on it).
  std::shared_ptr<const Items> sharedItems() const { return items_; }
  bool empty() const { return !items_ || items_->empty(); }
  // A counter that changes with every change of the drawing (for renderer caches).
  std::uint64_t version() const { return version_; }

  // Direct use of the data model.
  void addItem(ShapeItem item);
  void setItems(std::shared_ptr<const Items> items);
  void clear();

  // Drawing calls: a fill and a line style stay in force for the paths that follow, until the
  // next beginFill/endFill/lineStyle. Each shape call (drawRect ...) makes one item.
  void beginFill(std::uint32_t rgb, double alpha = 1.0);
  void beginGradientFill(std::shared_ptr<const Gradient> gradient, double alpha = 1.0);
  void endFill();
  // width <= 0 or no call: no stroke.
  void lineStyle(double width, std::uint32_t rgb = 0, double alpha = 1.0, LineCap cap = LineCap::Round,
                 LineJoin join = LineJoin::Round);
  void clearLineStyle();
  void drawRect(double x, double y, double w, double h);
  void drawRoundRect(double x, double y, double w, double h, double ellipseW, double ellipseH);
  void drawCircle(double x, double y, double radius);
  void drawEllipse(double x, double y, double w, double h);
  // Free paths: moveTo starts a new item with the current styles.
  void moveTo(double x, double y);
  void lineTo(double x, double y);
  void curveTo(double cx, double cy, double x, double y);
  void cubicCurveTo(double c1x, double c1y, double c2x, double c2y, double x, double y);

  // Bounds of the whole drawing through `m`, strokes included; nullopt when it draws nothing.
  std::optional<Rect> bounds(const Matrix& m = Matrix()) const;
  bool hitTest(const Point& p) const;

 private:
  Items& mutableItems();
  void changed();

  std::shared_ptr<const Items> items_;
  std::optional<FillStyle> fill_;
  std::optional<StrokeStyle> stroke_;
  bool pathOpen_ = false;  // the last item is a free path that lineTo extends
  std::uint64_t version_ = 0;
  DisplayObject* owner_ = nullptr;
};

}  // namespace rt
