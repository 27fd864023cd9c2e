#pragma once
// How a walk of the display list draws, handed down the tree as a value: whether it is a frame of
// the stage (and which), what it may skip, and when the object's place last changed.
#include <cstdint>
#include <vector>

#include "platform/display/DisplayObject.hpp"
#include "platform/display/render/DamageRect.hpp"
#include "platform/display/render/PixelBox.hpp"

namespace rt {

// A frame of the stage being drawn: the only walks in which still subtrees are kept as pictures.
struct StageFrame {
  std::uint64_t seal = 0;  // the change clock's seal taken at its start
  PixelBox surface;        // the surface's pixels
  bool byChanges = false;  // a frame of renderStageChanges (whole or not)
};

// The rectangles a frame redraws: objects whose footprint meets none of them are skipped.
struct Culling {
  PixelBox all;                                    // the union of the rectangles
  const std::vector<DamageRect>* rects = nullptr;  // the rectangles themselves (null: all of `all`)
  // Whether a footprint meets the rectangles (an object culled by it is left out).
  bool meets(const Footprint& f) const {
    const PixelBox box = boxOf(f);
    if (!intersects(box, all)) return false;
    if (!rects || rects->size() == 1) return true;
    for (const auto& rect : *rects)
      if (intersects(box, boxOf(rect))) return true;
    return false;
  }
};

struct DrawMode {
  const StageFrame* frame = nullptr;  // null: drawn outside a frame of the stage (draw, BitmapData::draw)
  const Culling* culling = nullptr;   // null: everything is drawn
  std::uint64_t placedAt = 0;         // the latest look change of the object or anything above it
  // The same, drawing everything: for what keeps no footprint of its own there (masks, button
  // looks) and for pictures, which hold the whole subtree.
  DrawMode drawingAll() const {
    DrawMode all = *this;
    all.culling = nullptr;
    return all;
  }
  // The rectangles a picture placed on whole pixels needs to be copied into (null: all of it).
  const std::vector<DamageRect>* copiedWithin() const { return culling ? culling->rects : nullptr; }
};

}  // namespace rt
