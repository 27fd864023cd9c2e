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
#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/display/BitmapData.hpp"
#include "platform/display/ColorTransform.hpp"
#include "platform/display/DisplayObject.hpp"
#include "platform/display/Matrix.hpp"
#include "platform/display/Stage.hpp"
#include "platform/display/render/DamageRect.hpp"
#include "platform/display/render/DrawnArea.hpp"
#include "platform/display/render/RenderSurface.hpp"

typedef struct _cairo cairo_t;

namespace rt {

class Bitmap;
class DeviceBitmapCache;
class Graphics;
class TextField;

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
  void setAutoCache(bool on) { autoCache_ = on; }

  // Cache-as-bitmap entries held now, pictures the renderer keeps by itself, and how often one
  // of either was drawn afresh (tests, benchmarks).
  std::size_t cachedSubtrees() const { return caches_.size(); }
  std::size_t keptSubtrees() const { return autoCaches_.size(); }
  std::uint64_t cacheRedraws() const { return cacheRedraws_; }
  // Pictures of bitmaps kept at the output's scale (tests, benchmarks).
  std::size_t keptBitmapPictures() const;

 private:
  struct SubtreeCache;
  struct BitmapSurface;
  struct Candidate;

  void drawInto(cairo_t* cr, const DisplayObject& object, const Matrix& m, bool asPlaced);
  void drawNode(cairo_t* cr, const DisplayObject& o, const Matrix& m, const ColorTransform& ct, bool root);
  void drawContent(cairo_t* cr, const DisplayObject& o, const Matrix& m, const ColorTransform& ct,
                   double opacity);
  void drawCached(cairo_t* cr, const DisplayObject& o, const Matrix& m, const ColorTransform& ct,
                  double opacity, bool exact);
  bool steady(const DisplayObject& o);
  static std::uint64_t placeStamp(const DisplayObject& o);
  bool standsStill(std::uint64_t touched) const;
  void judge(const DisplayObject& o, Candidate& c);
  bool keeps(const Candidate& c) const;
  void startKeeping();
  void beginFrame(const RenderSurface& target, bool moved = true);
  void endFrame();
  // Footprints: measure records an object's and its subtree's; collect finds what changed since
  // the seal `since` and gathers the rectangles it covered and covers now.
  void measure(const DisplayObject& o, const Matrix& m);
  void collect(const DisplayObject& o, const Matrix& m, std::uint64_t since, bool root);
  void markWatched();
  void mergeDamage(int width, int height);
  static void paintBackground(cairo_t* cr, std::uint32_t background);
  void drawParts(const Stage& stage, const DisplayObject* overlay, const Matrix& sm, RenderSurface& target,
                 std::uint32_t background);
  bool inView(const Footprint& f) const;
  void drawGraphics(cairo_t* cr, const Graphics& g, const Matrix& m, const ColorTransform& ct,
                    double opacity);
  void drawBitmap(cairo_t* cr, const Bitmap& b, const Matrix& m, const ColorTransform& ct, double opacity);
  void applyMask(cairo_t* cr, const DisplayObject& owner, const DisplayObject& mask,
                 const Matrix& ownerMatrix);
  void prune();

  std::unordered_map<const DisplayObject*, std::unique_ptr<SubtreeCache>> caches_;
  std::unordered_map<const DisplayObject*, std::unique_ptr<SubtreeCache>> autoCaches_;
  std::unordered_map<const DisplayObject*, Candidate> candidates_;
  std::unordered_map<const BitmapData*, std::unique_ptr<BitmapSurface>> bitmaps_;
  std::unique_ptr<DeviceBitmapCache> deviceBitmaps_;
  std::uint64_t cacheRedraws_ = 0;
  std::uint64_t frames_ = 0;
  std::uint64_t looks_ = 0;               // frames in which something on the stage changed
  std::array<std::uint64_t, 4> seals_{};  // the change clock's seal of the last of those frames
  std::uint64_t placed_ = 0;              // see drawNode
  std::vector<std::weak_ptr<const DisplayObject>> waiting_;  // see startKeeping
  bool inFrame_ = false;
  bool autoCache_ = true;
  bool invalidated_ = true;
  bool incremental_ = false;   // frames are drawn by their changes
  bool culling_ = false;       // objects outside clip_ (and within_) are skipped
  bool changesFrame_ = false;  // a frame of renderStageChanges is being drawn
  std::uint64_t frameSeal_ = 0;
  std::uint64_t lastSeal_ = 0;
  DamageRect frame_;
  DamageRect clip_;
  const std::vector<DamageRect>* within_ = nullptr;  // the rectangles being redrawn, when culling
  struct LastFrame {
    std::uint64_t surface = 0;  // its serial
    int width = 0, height = 0;
    Matrix matrix;
    std::uint32_t background = 0;
    const Stage* stage = nullptr;
    const DisplayObject* overlay = nullptr;
  };
  LastFrame last_;
  // Objects whose pixels depend on others outside their subtree (masks, button looks), with the
  // mask and its placement as they were when the object was measured.
  struct Watched {
    std::weak_ptr<const DisplayObject> object;
    const DisplayObject* mask = nullptr;
    Matrix maskPlace;
  };
  std::unordered_map<const DisplayObject*, Watched> watched_;
  DrawnArea drawnArea_;
  std::vector<DamageRect> changed_;
  std::vector<unsigned char> scratch_;  // where a frame's rectangles are drawn before they are copied
  std::vector<DamageRect> damage_;
};

}  // namespace rt
