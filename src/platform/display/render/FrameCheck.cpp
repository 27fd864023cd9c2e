#include "platform/display/render/FrameCheck.hpp"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <typeinfo>

#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/Shape.hpp"
#include "platform/display/SimpleButton.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/display/TextField.hpp"
#include "platform/display/render/Renderer.hpp"
#include "platform/display/render/TextPainter.hpp"

namespace rt {

namespace {

// The code class of an object, without the display runtime's namespace.
std::string codeClass(const DisplayObject& o) {
  const char* raw = typeid(o).name();
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(raw, nullptr, nullptr, &status),
                                                   std::free);
  std::string name = status == 0 && demangled ? demangled.get() : raw;
  if (name.rfind("rt::", 0) == 0) name.erase(0, 4);
  return name;
}

// "name[Class]": the instance name (or the place among its parent's children) and the class: a
// game class when the object is one, else the clip's class in the library, else the runtime's.
std::string segment(const DisplayObject& o, const std::string& place) {
  std::string cls = codeClass(o);
  if (cls == "MovieClip" && o.displayKind() == DisplayKind::Sprite) {
    const auto& clip = static_cast<const MovieClip&>(o);
    if (!clip.className().empty()) cls = clip.className();
  }
  return (o.name().empty() ? place : o.name()) + "[" + cls + "]";
}

bool inside(int x, int y, int x0, int y0, int x1, int y1) { return x >= x0 && y >= y0 && x < x1 && y < y1; }

// What the object's own drawing covers now (children left out), in output pixels, as the
// renderer measures it: drawings by their paths and strokes, bitmaps by their box, text by its ink.
std::optional<Rect> ownBounds(const DisplayObject& o, const Matrix& m) {
  switch (o.displayKind()) {
    case DisplayKind::Shape:
      return static_cast<const Shape&>(o).graphics().bounds(m);
    case DisplayKind::Sprite:
      return static_cast<const Sprite&>(o).graphics().bounds(m);
    case DisplayKind::Bitmap:
      return o.contentBounds(m);
    case DisplayKind::Text:
      return m.transformRect(TextPainter::inkBounds(static_cast<const TextField&>(o)));
    default:
      return std::nullopt;
  }
}

// Looks for the objects over one pixel, through the tree as the renderer walks it: those whose
// own footprint covers it, and those that draw there now (themselves or below them) while their
// footprint, by which the renderer culls them, does not reach it.
struct Probe {
  int x, y;
  std::vector<std::string> covering, missing;

  // Whether the object or anything below it draws over the pixel as it stands now.
  bool visit(const DisplayObject& o, const Matrix& m, const std::string& path) {
    if (!o.visible() || o.isMask() || o.alpha() * o.colorTransform().alphaMultiplier <= 0) return false;
    const Footprint& f = o.footprint();
    if (f.shown && inside(x, y, f.ownX0, f.ownY0, f.ownX1, f.ownY1)) covering.push_back(path);
    bool draws = false;
    if (auto now = ownBounds(o, m))
      // Two pixels around it, as footprints spare for antialiasing.
      draws = x >= std::floor(now->x) - 2 && y >= std::floor(now->y) - 2 && x < std::ceil(now->right()) + 2 &&
              y < std::ceil(now->bottom()) + 2;
    const std::size_t at = missing.size();
    if (o.displayKind() == DisplayKind::Button) {
      if (auto look = static_cast<const SimpleButton&>(o).currentStateObject())
        draws = visit(*look, m * look->matrix(), path + "/" + segment(*look, "look")) || draws;
    } else if (o.displayKind() == DisplayKind::Container || o.displayKind() == DisplayKind::Sprite) {
      const auto& children = static_cast<const DisplayObjectContainer&>(o).children();
      for (std::size_t i = 0; i < children.size(); ++i)
        draws = visit(*children[i], m * children[i]->matrix(),
                      path + "/" + segment(*children[i], "#" + std::to_string(i))) ||
                draws;
    }
    if (draws && !(f.shown && inside(x, y, f.x0, f.y0, f.x1, f.y1)))
      missing.insert(missing.begin() + static_cast<std::ptrdiff_t>(at),
                     path + (f.shown ? "" : " (its footprint says not shown)"));
    return draws;
  }
};

void listed(std::ostringstream& out, const std::vector<std::string>& names) {
  if (names.empty()) {
    out << "none";
    return;
  }
  // The topmost ones, which the eye sees.
  const std::size_t from = names.size() > FrameCheck::NAMED ? names.size() - FrameCheck::NAMED : 0;
  if (from > 0) out << "(" << from << " below) ";
  for (std::size_t i = from; i < names.size(); ++i) out << (i > from ? "; " : "") << names[i];
}

}  // namespace

std::string FrameDifference::describe() const {
  std::ostringstream out;
  out << "frame " << frame << " (" << width << "x" << height << ") differs from a whole redraw: " << pixels
      << " pixels off by more than " << FrameCheck::TOLERANCE << " (at most " << worst << "), first at (" << x
      << ", " << y << "): drawn 0x" << std::hex << drawn << ", whole 0x" << whole << std::dec
      << "; all within (" << extent.x << ", " << extent.y << ") - (" << extent.x + extent.width << ", "
      << extent.y + extent.height << "); footprints there: ";
  listed(out, covering);
  out << "; drawn there outside their footprints: ";
  listed(out, missing);
  return out.str();
}

FrameCheck::FrameCheck(int every) : every_(std::max(0, every)) {}

int FrameCheck::everyFromEnvironment() {
  const char* text = std::getenv("FROSTPOP_CHECK_FRAMES");
  if (!text || !*text) return 0;
  char* end = nullptr;
  const long n = std::strtol(text, &end, 10);
  if (*end != '\0' || n < 0 || n > 1000000) {
    std::fprintf(stderr,
                 "frostpop: FROSTPOP_CHECK_FRAMES=%s is not a number of frames; frames are not checked\n",
                 text);
    return 0;
  }
  return static_cast<int>(n);
}

std::optional<FrameDifference> FrameCheck::check(std::uint64_t frame, const Stage& stage,
                                                 const DisplayObject* overlay, const RenderSurface& drawn,
                                                 std::uint32_t background) {
  ++checked_;
  const int width = drawn.width(), height = drawn.height();
  RenderSurface whole(width, height);
  {
    Renderer fresh;
    fresh.renderStage(stage, whole, background);
    if (overlay) fresh.drawPlaced(*overlay, whole, Renderer::stageMatrix(stage, width, height));
  }
  FrameDifference d;
  int x0 = width, y0 = height, x1 = 0, y1 = 0;
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* a = drawn.data() + static_cast<std::size_t>(y) * drawn.strideBytes();
    const std::uint8_t* b = whole.data() + static_cast<std::size_t>(y) * whole.strideBytes();
    for (int x = 0; x < width; ++x) {
      int most = 0;
      for (int c = 0; c < 4; ++c) most = std::max(most, std::abs(int(a[4 * x + c]) - int(b[4 * x + c])));
      if (most <= TOLERANCE) continue;
      if (d.pixels == 0) d.x = x, d.y = y;
      ++d.pixels;
      d.worst = std::max(d.worst, most);
      x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x + 1), y1 = std::max(y1, y + 1);
    }
  }
  if (d.pixels == 0) return std::nullopt;
  d.frame = frame;
  d.width = width;
  d.height = height;
  d.drawn = drawn.pixel(d.x, d.y);
  d.whole = whole.pixel(d.x, d.y);
  d.extent = {x0, y0, x1 - x0, y1 - y0};
  Probe probe{d.x, d.y, {}, {}};
  const Matrix sm = Renderer::stageMatrix(stage, width, height);
  const auto& children = stage.children();
  for (std::size_t i = 0; i < children.size(); ++i)
    probe.visit(*children[i], sm * children[i]->matrix(),
                "stage/" + segment(*children[i], "#" + std::to_string(i)));
  if (overlay) probe.visit(*overlay, sm * overlay->matrix(), "overlay");
  d.covering = std::move(probe.covering);
  d.missing = std::move(probe.missing);
  ++differed_;
  if (differed_ <= static_cast<std::uint64_t>(REPORTED)) report(d.describe());
  if (differed_ == static_cast<std::uint64_t>(REPORTED))
    report("more differing frames are only counted (see the summary at the end)");
  if (!first_) first_ = d;
  return d;
}

std::string FrameCheck::summary() const {
  std::ostringstream out;
  out << checked_ << " frames checked against a whole redraw (every " << every_ << "), " << differed_
      << " differed";
  return out.str();
}

void FrameCheck::report(const std::string& line) const {
  if (log_) {
    log_(line);
    return;
  }
  std::fprintf(stderr, "frostpop: frame check: %s\n", line.c_str());
}

}  // namespace rt
