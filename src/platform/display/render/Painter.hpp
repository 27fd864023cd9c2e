#pragma once
// Paints a display tree with cairo: transforms, alpha, blend modes and masks through groups,
// colour transforms on every paint, vector drawings, bitmaps (through the device bitmap cache)
// and texts, and pictures of subtrees: those cached by their own flag (drawn at their scale and
// turn, put on whole pixels) and those the subtree keeper says stand still (drawn exactly where
// they stand). How a walk draws (in a frame of the stage or not, what it may skip, when the
// object's place last changed) is handed down as a DrawMode.
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/display/BitmapData.hpp"
#include "platform/display/ColorTransform.hpp"
#include "platform/display/DisplayObject.hpp"
#include "platform/display/Matrix.hpp"
#include "platform/display/render/DrawMode.hpp"
#include "platform/display/render/PixelBox.hpp"

typedef struct _cairo cairo_t;

namespace rt {

class Bitmap;
class DeviceBitmapCache;
class DrawnArea;
class Graphics;
class SubtreeKeeper;

class Painter {
 public:
  Painter(DrawnArea& drawnArea, SubtreeKeeper& keeper);
  ~Painter();
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  // Draws `o` through `m`. As placed in its parent, its own visibility, alpha, colour transform,
  // blend mode and mask apply, and it may be culled or shown from a kept picture; otherwise they
  // are left out, as it stands in its library (its children's apply).
  void draw(cairo_t* cr, const DisplayObject& o, const Matrix& m, bool asPlaced, const DrawMode& mode);

  // One more frame of the stage (pictures and bitmaps unused for a while are let go by it).
  void beginFrame() { ++frames_; }
  std::uint64_t frames() const { return frames_; }
  // Whether frames of the stage show still subtrees from pictures.
  void setKeeping(bool on) { keeping_ = on; }
  // Lets go of pictures of objects that are gone, and of kept pictures not drawn for 60 frames,
  // unless `byChanges` (frames drawn by their changes leave out what they do not redraw) and the
  // object is still shown on the stage.
  void prune(bool byChanges);

  std::size_t flaggedPictures() const { return flagged_.size(); }
  std::size_t keptPictures() const { return kept_.size(); }
  std::uint64_t pictureRedraws() const { return pictureRedraws_; }
  std::size_t bitmapPictures() const;

 private:
  struct Picture;
  struct BitmapSource;

  void drawNode(cairo_t* cr, const DisplayObject& o, const Matrix& m, const ColorTransform& ct, bool asPlaced,
                DrawMode mode);
  void drawContent(cairo_t* cr, const DisplayObject& o, const Matrix& m, const ColorTransform& ct,
                   double opacity, const DrawMode& mode);
  void drawPicture(cairo_t* cr, const DisplayObject& o, const Matrix& m, const ColorTransform& ct,
                   double opacity, bool kept, const DrawMode& mode);
  void drawGraphics(cairo_t* cr, const Graphics& g, const Matrix& m, const ColorTransform& ct,
                    double opacity);
  void drawBitmap(cairo_t* cr, const Bitmap& b, const Matrix& m, const ColorTransform& ct, double opacity,
                  const DrawMode& mode);
  // Cuts what the group holds by the mask's coverage, the mask drawn through `maskMatrix`.
  void applyMask(cairo_t* cr, const DisplayObject& mask, const Matrix& maskMatrix, const DrawMode& mode);

  DrawnArea& drawnArea_;
  SubtreeKeeper& keeper_;
  bool keeping_ = true;
  std::uint64_t frames_ = 0;
  std::uint64_t pictureRedraws_ = 0;
  std::unordered_map<const DisplayObject*, std::unique_ptr<Picture>> flagged_;  // cache-as-bitmap
  std::unordered_map<const DisplayObject*, std::unique_ptr<Picture>> kept_;     // still subtrees
  std::unordered_map<const BitmapData*, std::unique_ptr<BitmapSource>> bitmaps_;
  std::unique_ptr<DeviceBitmapCache> deviceBitmaps_;
};

}  // namespace rt
