#include "platform/display/Graphics.hpp"

#include "platform/display/DisplayObject.hpp"

namespace rt {

namespace {
const Graphics::Items EMPTY_ITEMS;
}

Graphics::Graphics(const Graphics& other)
    : items_(other.items_),
      fill_(other.fill_),
      stroke_(other.stroke_),
      pathOpen_(other.pathOpen_),
      version_(other.version_) {}

Graphics& Graphics::operator=(const Graphics& other) {
  if (this == &other) return *this;
  items_ = other.items_;
  fill_ = other.fill_;
  stroke_ = other.stroke_;
  pathOpen_ = other.pathOpen_;
  changed();
  return *this;
}

const Graphics::Items& Graphics::items() const { return items_ ? *items_ : EMPTY_ITEMS; }

void Graphics::changed() {
  ++version_;
  if (owner_) owner_->markChanged();
}

void Graphics::setItems(std::shared_ptr<const Items> items) {
  items_ = std::move(items);
  pathOpen_ = false;
  changed();
}

Graphics::Items& Graphics::mutableItems() {
  changed();
  if (!items_) {
    items_ = std::make_shared<Items>();
  } else if (items_.use_count() > 1) {
    items_ = std::make_shared<Items>(*items_);
  }
  return const_cast<Items&>(*items_);
}

void Graphics::addItem(ShapeItem item) {
  mutableItems().push_back(std::move(item));
  pathOpen_ = false;
}

void Graphics::clear() {
  changed();
  items_.reset();
  fill_.reset();
  stroke_.reset();
  pathOpen_ = false;
}

void Graphics::beginFill(std::uint32_t rgb, double alpha) {
  pathOpen_ = false;
  FillStyle f;
  f.paint.color = rgb & 0xffffff;
  f.paint.opacity = alpha;
  fill_ = f;
}

void Graphics::beginGradientFill(std::shared_ptr<const Gradient> gradient, double alpha) {
  pathOpen_ = false;
  FillStyle f;
  f.paint.gradient = std::move(gradient);
  f.paint.opacity = alpha;
  fill_ = f;
}

void Graphics::endFill() {
  pathOpen_ = false;
  fill_.reset();
}

void Graphics::lineStyle(double width, std::uint32_t rgb, double alpha, LineCap cap, LineJoin join) {
  pathOpen_ = false;
  if (width <= 0) {
    stroke_.reset();
    return;
  }
  StrokeStyle s;
  s.width = width;
  s.paint.color = rgb & 0xffffff;
  s.paint.opacity = alpha;
  s.cap = cap;
  s.join = join;
  stroke_ = s;
}

void Graphics::clearLineStyle() {
  pathOpen_ = false;
  stroke_.reset();
}

namespace {
ShapeItem styled(const std::optional<FillStyle>& f, const std::optional<StrokeStyle>& s) {
  ShapeItem item;
  item.fill = f;
  item.stroke = s;
  return item;
}
}  // namespace

void Graphics::drawRect(double x, double y, double w, double h) {
  ShapeItem item = styled(fill_, stroke_);
  item.path.addRect(x, y, w, h);
  addItem(std::move(item));
}

void Graphics::drawRoundRect(double x, double y, double w, double h, double ellipseW, double ellipseH) {
  ShapeItem item = styled(fill_, stroke_);
  item.path.addRoundRect(x, y, w, h, ellipseW / 2, ellipseH / 2);
  addItem(std::move(item));
}

void Graphics::drawCircle(double x, double y, double radius) {
  ShapeItem item = styled(fill_, stroke_);
  item.path.addEllipse(x, y, radius, radius);
  addItem(std::move(item));
}

void Graphics::drawEllipse(double x, double y, double w, double h) {
  ShapeItem item = styled(fill_, stroke_);
  item.path.addEllipse(x + w / 2, y + h / 2, w / 2, h / 2);
  addItem(std::move(item));
}

void Graphics::moveTo(double x, double y) {
  if (!pathOpen_) {
    addItem(styled(fill_, stroke_));
    pathOpen_ = true;
  }
  mutableItems().back().path.moveTo(x, y);
}

void Graphics::lineTo(double x, double y) {
  if (!pathOpen_) moveTo(0, 0);
  mutableItems().back().path.lineTo(x, y);
}

void Graphics::curveTo(double cx, double cy, double x, double y) {
  if (!pathOpen_) moveTo(0, 0);
  mutableItems().back().path.quadTo(cx, cy, x, y);
}

void Graphics::cubicCurveTo(double c1x, double c1y, double c2x, double c2y, double x, double y) {
  if (!pathOpen_) moveTo(0, 0);
  mutableItems().back().path.cubicTo(c1x, c1y, c2x, c2y, x, y);
}

std::optional<Rect> Graphics::bounds(const Matrix& m) const {
  BoundsBuilder bb;
  for (const auto& item : items()) {
    if (auto r = item.bounds(m)) bb.add(*r);
  }
  if (bb.empty()) return std::nullopt;
  return bb.rect();
}

bool Graphics::hitTest(const Point& p) const {
  for (const auto& item : items())
    if (item.hitTest(p)) return true;
  return false;
}

}  // namespace rt
