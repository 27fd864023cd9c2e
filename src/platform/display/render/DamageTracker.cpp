#include "platform/display/render/DamageTracker.hpp"

#include <algorithm>

#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/display/SimpleButton.hpp"
#include "platform/display/render/DrawnArea.hpp"
#include "platform/display/render/SubtreeKeeper.hpp"

namespace rt {

namespace {

// Pixels around what an object covers that its drawing may still touch (antialiasing, pictures
// put on whole pixels).
constexpr int FOOTPRINT_SPARE = 2;
// A frame redraws at most this many rectangles; more are merged.
constexpr std::size_t MAX_DAMAGE_RECTS = 16;

}  // namespace

bool DamageTracker::moved(const MaskUse& use, std::uint64_t since) {
  auto owner = use.owner.lock();
  if (!owner) return true;
  const auto& mask = owner->mask();
  if (mask.get() != use.mask) return true;
  return mask && (mask->changeStamp() > since || mask->contentStamp() > since ||
                  !(mask->concatenatedMatrix() == use.place));
}

void DamageTracker::markDependants(std::uint64_t since) {
  // A mask is compared by value with what it was when its object was measured: the same mask,
  // with nothing in it changed, at the same place (its concatenated matrix, whatever link above
  // it was cut, moved or joined). A button, with its shown look and the masks used in it.
  for (auto it = watched_.begin(); it != watched_.end();) {
    auto o = it->second.object.lock();
    if (!o || o.get() != it->first || !o->footprint().shown) {
      it = watched_.erase(it);
      continue;
    }
    const auto& masks = it->second.masks;
    bool changed =
        std::any_of(masks.begin(), masks.end(), [&](const MaskUse& use) { return moved(use, since); });
    if (o->displayKind() == DisplayKind::Button) {
      if (auto shown = static_cast<const SimpleButton&>(*o).currentStateObject())
        changed = changed || shown->changeStamp() > since || shown->contentStamp() > since;
    }
    // Marked as a change of its own, which its ancestors (and pictures kept of them) learn of.
    if (changed) o->markChanged();
    ++it;
  }
}

void DamageTracker::gatherMasks(const DisplayObject& o, std::vector<MaskUse>& masks) {
  if (const auto& mask = o.mask())
    masks.push_back(MaskUse{o.weak_from_this(), mask.get(), mask->concatenatedMatrix()});
  if (const DisplayObjectContainer* container = containerOf(o))
    for (const auto& child : container->children()) gatherMasks(*child, masks);
  if (o.displayKind() == DisplayKind::Button)
    if (auto look = static_cast<const SimpleButton&>(o).currentStateObject()) gatherMasks(*look, masks);
}

void DamageTracker::watch(const std::shared_ptr<DisplayObject>& child) {
  const bool button = child->displayKind() == DisplayKind::Button;
  if (!child->footprint().shown || (!child->mask() && !button)) return;
  Watched& w = watched_[child.get()];
  w.object = child;
  w.masks.clear();
  if (const auto& mask = child->mask())
    w.masks.push_back(MaskUse{child, mask.get(), mask->concatenatedMatrix()});
  if (button)
    if (auto look = static_cast<const SimpleButton&>(*child).currentStateObject())
      gatherMasks(*look, w.masks);
}

void DamageTracker::measureAll(const Stage& stage, const DisplayObject* overlay, const Matrix& sm,
                               const PixelBox& surface) {
  gathered_.clear();
  watched_.clear();
  stage.footprint().shown = true;
  stage.vacated().clear();
  for (const auto& child : stage.children()) {
    measure(*child, sm * child->matrix());
    watch(child);
  }
  if (overlay) measure(*overlay, sm * overlay->matrix());
  gathered_.push_back(rectOf(surface));
}

void DamageTracker::collect(const Stage& stage, const DisplayObject* overlay, const Matrix& sm,
                            std::uint64_t since, SubtreeKeeper& keeper) {
  gathered_.clear();
  stage.footprint().shown = true;
  collect(stage, sm, since, true, keeper);
  if (overlay) collect(*overlay, sm * overlay->matrix(), since, false, keeper);
}

void DamageTracker::closeBox(const DisplayObject& o, PixelBox box, Footprint& f) {
  if (const DisplayObjectContainer* container = containerOf(o))
    for (const auto& child : container->children()) {
      const Footprint& cf = child->footprint();
      if (!cf.shown) continue;
      box = unite(box, boxOf(cf));
    }
  if (o.cacheAsBitmap()) box = grown(box, 1);
  f.x0 = box.x0, f.y0 = box.y0, f.x1 = box.x1, f.y1 = box.y1;
}

void DamageTracker::measure(const DisplayObject& o, const Matrix& m) {
  Footprint& f = o.footprint();
  f = Footprint();
  const DisplayObjectContainer* container = containerOf(o);
  if (container) container->vacated().clear();
  if (!o.visible() || o.isMask() || o.alpha() * o.colorTransform().alphaMultiplier <= 0 || !drawable(m))
    return;
  f.shown = true;
  const int spare = FOOTPRINT_SPARE + (o.cacheAsBitmap() ? 1 : 0);
  const std::optional<Rect> own = drawnArea_.own(o, m);
  PixelBox ownBox;
  if (own && own->width >= 0 && own->height >= 0) ownBox = pixelBox(*own, spare);
  f.ownX0 = ownBox.x0, f.ownY0 = ownBox.y0, f.ownX1 = ownBox.x1, f.ownY1 = ownBox.y1;
  PixelBox box = ownBox;
  if (container) {
    for (const auto& child : container->children()) {
      measure(*child, m * child->matrix());
      watch(child);
    }
  } else if (o.displayKind() == DisplayKind::Button) {
    // A look may be shown by several buttons and stand elsewhere too, so it keeps no footprint
    // of its place here: the button's covers it, and the look is drawn whole wherever the
    // button is drawn.
    if (auto look = drawnArea_.whole(o, m)) box = unite(box, pixelBox(*look, spare));
  }
  closeBox(o, box, f);
}

void DamageTracker::remeasure(const DisplayObject& o, const Matrix& m) {
  const Footprint& f = o.footprint();
  if (f.shown && !f.empty()) gathered_.push_back(rectOf(boxOf(f)));
  measure(o, m);
  if (f.shown && !f.empty()) gathered_.push_back(rectOf(boxOf(f)));
}

void DamageTracker::collect(const DisplayObject& o, const Matrix& m, std::uint64_t since, bool root,
                            SubtreeKeeper& keeper) {
  Footprint& f = o.footprint();
  if (!root && o.changeStamp() > since) {
    // Its own look or content changed: all it covered before and all it covers now.
    remeasure(o, m);
    return;
  }
  if (o.contentStamp() <= since || !f.shown) return;
  const DisplayObjectContainer* container = containerOf(o);
  if (!container) {
    // A button's looks are not children: one of them changed.
    remeasure(o, m);
    return;
  }
  // A subtree shown from its picture is drawn afresh from now on: all it covers is redrawn, so
  // that no pixels of the picture stay beside fresh ones.
  if (keeper.stopShowingPicture(o) && !f.empty()) gathered_.push_back(rectOf(boxOf(f)));
  for (const auto& gone : container->vacated()) gathered_.push_back(rectOf(boxOf(gone)));
  container->vacated().clear();
  for (const auto& child : container->children()) {
    const bool measured =
        child->changeStamp() > since || (child->contentStamp() > since && !containerOf(*child));
    collect(*child, m * child->matrix(), since, false, keeper);
    if (measured) watch(child);
  }
  closeBox(o, ownBoxOf(f), f);
}

const std::vector<DamageRect>& DamageTracker::merge(int width, int height) {
  // Clipped to the surface; a rectangle joins another when their union is not much bigger than
  // both apart, and the pair that grows least joins while there are too many.
  const PixelBox surface{0, 0, width, height};
  auto worthJoining = [](const PixelBox& a, const PixelBox& b) {
    return area(unite(a, b)) <= 1.25 * (area(a) + area(b)) + 1024;
  };
  std::vector<PixelBox> boxes;
  for (const auto& raw : gathered_) {
    PixelBox b = intersection(boxOf(raw), surface);
    if (area(b) <= 0) continue;
    for (std::size_t i = 0; i < boxes.size();) {
      if (!worthJoining(boxes[i], b)) {
        ++i;
        continue;
      }
      // What it joined may now join others: look through them all again.
      b = unite(boxes[i], b);
      boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(i));
      i = 0;
    }
    boxes.push_back(b);
  }
  while (boxes.size() > MAX_DAMAGE_RECTS) {
    std::size_t bi = 0, bj = 1;
    double best = -1;
    for (std::size_t i = 0; i < boxes.size(); ++i)
      for (std::size_t j = i + 1; j < boxes.size(); ++j) {
        const double growth = area(unite(boxes[i], boxes[j])) - area(boxes[i]) - area(boxes[j]);
        if (best < 0 || growth < best) best = growth, bi = i, bj = j;
      }
    boxes[bi] = unite(boxes[bi], boxes[bj]);
    boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(bj));
  }
  damage_.clear();
  for (const auto& b : boxes) damage_.push_back(rectOf(b));
  return damage_;
}

}  // namespace rt
