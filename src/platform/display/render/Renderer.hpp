#pragma once
// Draws the display list with cairo. A frame of the stage is drawn at the output's own pixel
// size through the stage's scaling (exact fit stretches the design stage to the output), so
// vector art stays sharp at any size. Alpha, blend modes, masks and colour transforms of a
// subtree go through cairo groups; cache-as-bitmap subtrees are kept as image surfaces and
// drawn again only when something in them changed. One renderer keeps its caches across frames.
// Frames of the stage also keep, by themselves, pictures of subtrees that have not changed for a
// few frames (a screen's background, a resting cluster), drawn exactly where they stand, so a
// still scene costs a few copies; subtrees with blend modes inside are always drawn afresh.
//
// Rendering to PNG:    RenderSurface s(480, 800); renderer.renderStage(*stage, s); s.writePng("f.png");
// A display object:    renderer.draw(*clip, s, Matrix::translation(20, 20));
// Into a bitmap:       BitmapData bd(40, 40); bd.draw(*clip, m);   (after Renderer::install())
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/display/BitmapData.hpp"
#include "platform/display/ColorTransform.hpp"
#include "platform/display/DisplayObject.hpp"
#include "platform/display/Matrix.hpp"
#include "platform/display/Stage.hpp"
#include "platform/display/render/DamageRect.hpp"
#include "platform/display/render/DamageTracker.hpp"
#include "platform/display/render/DrawMode.hpp"
#include "platform/display/render/DrawnArea.hpp"
#include "platform/display/render/Painter.hpp"
#include "platform/display/render/RenderSurface.hpp"
#include "platform/display/render/SubtreeKeeper.hpp"

namespace rt {

class Renderer {
 public:
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Makes the renderer the drawer of BitmapData::draw and the measurer of text fields. Hosts
  // call it once at start; tests that draw into bitmaps or measure text call it too.
  static void install();

  // The stage's transform onto an output of that size, by the stage's scale mode.
  static Matrix stageMatrix(const Stage& stage, int outputWidth, int outputHeight);

  // One frame: the surface is filled with `background` (plain 0xAARRGGBB), then the stage's
  // children are drawn through stageMatrix for the surface's size.
  void renderStage(const Stage& stage, RenderSurface& target, std::uint32_t background = 0xff000000);
  // One frame drawn over the last frame this renderer drew into the same surface: only the
  // pixel rectangles that changed since then are redrawn, and they are returned (empty when
  // nothing changed). A new surface, another size, another background or overlay, or a frame
  // after invalidate() is redrawn whole. The pixels are those renderStage would give. An
  // `overlay` (a tree off the stage, the host's layer) is drawn placed over the stage through the
  // stage's matrix, its changes counted too. The renderer keeps its records of what it drew in
  // the objects' footprints: one renderer draws a stage this way.
  const std::vector<DamageRect>& renderStageChanges(const Stage& stage, RenderSurface& target,
                                                    std::uint32_t background = 0xff000000,
                                                    const DisplayObject* overlay = nullptr);
  // The next renderStageChanges redraws the whole surface (resize, expose, focus).
  void invalidate() { invalidated_ = true; }
  // Draws an object over what the surface holds, through `m` from the object's parent's
  // coordinates to the surface's pixels: the object's own transform, alpha, blend mode, colour
  // transform and mask apply.
  void drawPlaced(const DisplayObject& object, RenderSurface& target, const Matrix& m);
  // Draws an object as it stands in its library, through `m` from its own coordinates to the
  // surface's pixels: its own transform, alpha, colour transform, blend mode and mask are left
  // out (its children's apply). What BitmapData::draw does.
  void draw(const DisplayObject& object, RenderSurface& target, const Matrix& m = Matrix());
  void draw(const DisplayObject& object, BitmapData& target, const Matrix& m = Matrix());
  // A new transparent bitmap of the object's bounds at a scale (rounded out, plus `margin`
  // pixels on every side), with the object drawn so that its bounds fill it.
  std::shared_ptr<BitmapData> snapshot(const DisplayObject& object, double scale = 1, int margin = 0);

  // Whether frames of the stage keep pictures of unchanging subtrees by themselves (on by default).
  void setAutoCache(bool on) { painter_.setKeeping(on); }

  // Cache-as-bitmap entries held now, pictures the renderer keeps by itself, and how often one
  // of either was drawn afresh (tests, benchmarks).
  std::size_t cachedSubtrees() const { return painter_.flaggedPictures(); }
  std::size_t keptSubtrees() const { return painter_.keptPictures(); }
  std::uint64_t cacheRedraws() const { return painter_.pictureRedraws(); }
  // Pictures of bitmaps kept at the output's scale (tests, benchmarks).
  std::size_t keptBitmapPictures() const { return painter_.bitmapPictures(); }

 private:
  // A frame of the stage begins: the change clock is sealed, and `changedSomething` tells the
  // keeper whether it is one more frame in which anything changed.
  StageFrame beginFrame(const RenderSurface& target, bool changedSomething, bool byChanges);
  void endFrame();
  // Draws the damage rectangles in one walk into a picture of the surface's size, then copies them.
  void drawParts(const Stage& stage, const DisplayObject* overlay, const Matrix& sm, RenderSurface& target,
                 std::uint32_t background, const StageFrame& frame);

  DrawnArea drawnArea_;
  SubtreeKeeper keeper_;
  DamageTracker tracker_;
  Painter painter_;
  bool invalidated_ = true;
  bool drawsByChanges_ = false;  // frames of the stage have been drawn by their changes
  std::uint64_t lastSeal_ = 0;   // the seal of the last frame drawn by its changes
  // What the last frame drawn by its changes was drawn into and from.
  struct LastFrame {
    std::uint64_t surface = 0;  // its serial
    int width = 0, height = 0;
    Matrix matrix;
    std::uint32_t background = 0;
    const Stage* stage = nullptr;
    const DisplayObject* overlay = nullptr;
  };
  LastFrame last_;
  std::vector<unsigned char> scratch_;  // where a frame's rectangles are drawn before they are copied
};

}  // namespace rt
