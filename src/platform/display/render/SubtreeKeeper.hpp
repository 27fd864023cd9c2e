#pragma once
// Decides which subtrees of the stage are shown from a picture instead of being drawn afresh:
// containers and shapes that stood still through the last two frames that changed anything (by
// the change clock) and whose drawing is worth a picture. It keeps no pictures itself (the
// painter does); it keeps, for each subtree it has seen, whether it is worth one, whether its
// pixels on the surface come from its picture, and whether it is waiting to stand still after
// being drawn afresh, so that the frame in which it comes to be kept redraws all it covers.
#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/display/DisplayObject.hpp"
#include "platform/display/render/DamageRect.hpp"

namespace rt {

class SubtreeKeeper {
 public:
  // A frame of the stage begins, sealed at `seal`; `changedSomething` when anything on the stage
  // changed since the last (a frame drawn again with nothing changed does not count as one more
  // frame that subtrees stood still).
  void beginFrame(std::uint64_t seal, bool changedSomething);
  // Whether `o` (drawn now, its place last changed at `placedAt`) is shown from its picture in
  // this frame; `byChanges` in frames of renderStageChanges, which keep smaller subtrees too.
  bool showsFromPicture(const DisplayObject& o, std::uint64_t placedAt, bool byChanges);
  // Subtrees that were drawn afresh while they changed and have now stood still long enough are
  // shown from their pictures from this frame on: all they cover is added to `redraw`.
  void startKeeping(bool byChanges, std::vector<DamageRect>& redraw);
  // Something in `o` changed: it is drawn afresh from now on. Whether it was shown from its
  // picture until now (then all it covers must be redrawn).
  bool stopShowingPicture(const DisplayObject& o);
  // Lets go of what it knows of objects that are gone, or that were not drawn in the last 60
  // frames that changed anything, unless `byChanges` (frames drawn by their changes leave out
  // what they do not redraw) and the object is still shown on the stage.
  void prune(bool byChanges);

  // The latest look change of an object or of any object above it: when its place or colour
  // last changed.
  static std::uint64_t lastPlaced(const DisplayObject& o);

 private:
  // What is known of a subtree the keeper has seen.
  struct Record {
    std::weak_ptr<const DisplayObject> owner;
    std::uint64_t lastSeen = 0;   // in frames that changed something
    std::uint64_t weighedAt = 0;  // the content stamp `worthPicture` and `large` hold for
    bool weighed = false;
    bool worthPicture = false;      // its drawing is worth a picture, and nothing in it forbids one
    bool large = false;             // of enough items to be kept in whole frames of renderStage too
    bool waiting = false;           // drawn afresh while it changed; in waiting_ until it stands still
    bool shownFromPicture = false;  // its pixels on the surface come from its picture
  };

  // Unchanged (by a stamp) through the last frames that changed anything.
  bool standsStill(std::uint64_t changedAt) const;
  void weigh(const DisplayObject& o, Record& r);
  static bool kept(const Record& r, bool byChanges);

  std::unordered_map<const DisplayObject*, Record> records_;
  std::vector<std::weak_ptr<const DisplayObject>> waiting_;  // see startKeeping
  std::uint64_t changingFrames_ = 0;                         // frames in which something changed
  std::array<std::uint64_t, 4> sealsOfChangingFrames_{};     // the seals of the last of those
};

}  // namespace rt
