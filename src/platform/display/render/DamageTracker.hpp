#pragma once
// Finds what a frame drawn over the last must redraw: the rectangles of output pixels covered,
// before and after, by everything that changed since then. It keeps each object's footprint (what
// its drawing and its subtree's cover, in output pixels) in the object itself, measures a subtree
// when it changes and rebuilds the boxes of its ancestors on the way back up, so unchanged
// subtrees are never visited. Objects whose pixels depend on others outside their subtree (a
// masked object on its mask, a button on its shown look) are watched, and counted as changed when
// what they depend on changed.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/display/DisplayObject.hpp"
#include "platform/display/Matrix.hpp"
#include "platform/display/Stage.hpp"
#include "platform/display/render/DamageRect.hpp"
#include "platform/display/render/PixelBox.hpp"

namespace rt {

class DrawnArea;
class SubtreeKeeper;

class DamageTracker {
 public:
  explicit DamageTracker(DrawnArea& drawnArea) : drawnArea_(drawnArea) {}

  // Watched objects whose mask or shown look changed since `since` are marked changed, so that
  // the next collect takes them as changed. Before the frame's seal.
  void markDependants(std::uint64_t since);
  // A frame drawn whole: every footprint of the stage (through `sm`) and of the overlay is
  // measured afresh, and the whole `surface` is to be redrawn.
  void measureAll(const Stage& stage, const DisplayObject* overlay, const Matrix& sm,
                  const PixelBox& surface);
  // A frame drawn by its changes: the old and new footprints of everything that changed since
  // `since`, and all of subtrees that `keeper` showed from their pictures and that changed.
  void collect(const Stage& stage, const DisplayObject* overlay, const Matrix& sm, std::uint64_t since,
               SubtreeKeeper& keeper);
  // The rectangles gathered so far (others may add theirs).
  std::vector<DamageRect>& gathered() { return gathered_; }
  // The gathered rectangles clipped to a surface of that size and joined: while the union of
  // two is at most 1.25 times both apart (plus 1024 pixels); beyond 16 the pair that grows least.
  const std::vector<DamageRect>& merge(int width, int height);
  // The rectangles of the last merge (or whatever replaced them).
  std::vector<DamageRect>& damage() { return damage_; }

 private:
  // A mask as an object drawn was cut by it when it was measured: which mask, and where.
  struct MaskUse {
    std::weak_ptr<const DisplayObject> owner;  // the object it cuts
    const DisplayObject* mask = nullptr;
    Matrix place;  // the mask's concatenated matrix
  };
  // A masked object or a button, and the masks its pixels depended on when it was measured: its
  // own, and those of objects in a button's shown look.
  struct Watched {
    std::weak_ptr<DisplayObject> object;
    std::vector<MaskUse> masks;
  };
  static void gatherMasks(const DisplayObject& o, std::vector<MaskUse>& masks);
  // Whether a mask use no longer holds: another mask, or the mask changed or stands elsewhere.
  static bool moved(const MaskUse& use, std::uint64_t since);

  // Records the footprints of an object and its subtree, drawn through `m`.
  void measure(const DisplayObject& o, const Matrix& m);
  void collect(const DisplayObject& o, const Matrix& m, std::uint64_t since, bool root,
               SubtreeKeeper& keeper);
  // The box of a subtree: its own drawing's `ownBox` and its shown children's footprints, as they
  // stand now (cache-as-bitmap pictures land on whole pixels, a pixel around it).
  void closeBox(const DisplayObject& o, PixelBox ownBox, Footprint& f);
  // Watches a child just measured, when its pixels depend on others.
  void watch(const std::shared_ptr<DisplayObject>& child);
  // The old and the new footprint of an object that changed.
  void remeasure(const DisplayObject& o, const Matrix& m);

  DrawnArea& drawnArea_;
  std::unordered_map<const DisplayObject*, Watched> watched_;
  std::vector<DamageRect> gathered_;
  std::vector<DamageRect> damage_;
};

}  // namespace rt
