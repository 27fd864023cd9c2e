#pragma once
// What drawing an object covers, in the space of the matrix it is drawn through: the one answer
// that footprints, kept pictures, cache-as-bitmap pictures and the groups of faded, blended or
// masked subtrees are all sized by. It is what the renderer draws, not the object's bounds:
// strokes with their miter tips, the ink of a text (which may run past its box), a bitmap where
// pixel snapping puts it; hidden objects and masks are left out of a subtree (they are not drawn
// there). The ink of texts is measured once for each version of a field.
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>

#include "platform/display/DisplayObject.hpp"
#include "platform/display/Matrix.hpp"
#include "platform/display/Rect.hpp"

namespace rt {

class Bitmap;
class DisplayObjectContainer;
class Graphics;
class TextField;

// The vector drawing of a shape or sprite (null for other kinds), and an object as a container
// of children (null when it holds none).
const Graphics* graphicsOf(const DisplayObject& o);
const DisplayObjectContainer* containerOf(const DisplayObject& o);

class DrawnArea {
 public:
  // The object's own drawing, children and button looks left out; nullopt when it draws nothing.
  std::optional<Rect> own(const DisplayObject& o, const Matrix& m);
  // The object's drawing and all of its subtree that is drawn (its own visibility and alpha are
  // not asked: it is drawn, or measured, as it stands).
  std::optional<Rect> whole(const DisplayObject& o, const Matrix& m);
  // Where a bitmap's pixels go: `m` with pixel snapping applied.
  static Matrix bitmapPlacement(const Bitmap& b, const Matrix& m);
  // Lets go of the ink of texts that are gone.
  void prune();

 private:
  struct Ink {
    std::weak_ptr<const DisplayObject> field;
    std::uint64_t version = 0;
    Rect area;
  };
  const Rect& inkOf(const TextField& field);
  void add(const DisplayObject& o, const Matrix& m, BoundsBuilder& bb);

  std::unordered_map<const TextField*, Ink> inks_;
};

}  // namespace rt
