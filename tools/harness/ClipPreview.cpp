/*
 * Draws a library clip to a PNG, either one frame or a contact sheet of all frames with captions.
 * The render method puts the clip on the host's stage, measures it, and for each picture shows the
 * frame, lays on the tints and draws, in that order. The helpers work on whatever frame the clip
 * is showing, so moving it to the right frame is the caller's part. The clip leaves the stage
 * again before the file is written, whether or not the writing succeeds.
 */
#include "ClipPreview.hpp"

#include <algorithm>
#include <cmath>

#include "platform/display/Bitmap.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/display/TextField.hpp"
#include "platform/host/HeadlessHost.hpp"

namespace rt {

namespace {

constexpr double LABEL_HEIGHT = 20;
constexpr double MAX_SHEET_SIDE = 8000;

// An object that is not a MovieClip has nothing to move and counts as a single frame in
// frameCount.
void showFrame(DisplayObject& o, int frame) {
  if (auto* clip = dynamic_cast<MovieClip*>(&o)) clip->gotoAndStop(frame);
}

int frameCount(const DisplayObject& o) {
  auto* clip = dynamic_cast<const MovieClip*>(&o);
  return clip ? clip->totalFrames() : 1;
}

// Bounds of the clip at a scale over the given frames, rounded out to whole pixels.
Rect framesBounds(DisplayObject& o, int from, int to, double scale) {
  // Measuring moves the clip and leaves it on frame `to`, so the wanted frame must be shown again
  // before drawing.
  BoundsBuilder bb;
  for (int f = from; f <= to; ++f) {
    showFrame(o, f);
    if (auto b = o.contentBounds(Matrix::scaling(scale, scale))) bb.add(*b);
  }
  // A clip that draws nothing still gets one pixel, so the picture never has an empty box.
  if (bb.empty()) return Rect(0, 0, 1, 1);
  Rect r = bb.rect();
  // Both edges are rounded outwards: a span from -2.4 to 10.2 becomes -3 to 11, 14 pixels wide.
  double x0 = std::floor(r.x), y0 = std::floor(r.y);
  return Rect(x0, y0, std::max(1.0, std::ceil(r.right()) - x0), std::max(1.0, std::ceil(r.bottom()) - y0));
}

// The picture of the current frame: the bounds box, or the stage at the host's screen size.
std::shared_ptr<BitmapData> framePicture(HeadlessHost& host, DisplayObject& o, const PreviewOptions& options,
                                         const Rect& box) {
  // On the stage the box, margin and scale play no part; the clip is seen because render has added
  // it there.
  if (options.onStage) {
    auto surface = std::make_unique<RenderSurface>(host.screenWidth(), host.screenHeight());
    host.runtime().renderer().renderStage(*host.stage(), *surface, options.background.value_or(0xff000000));
    return surface->toBitmapData();
  }
  int w = static_cast<int>(box.width) + 2 * options.margin,
      h = static_cast<int>(box.height) + 2 * options.margin;
  auto picture = std::make_shared<BitmapData>(w, h, true, options.background.value_or(0));
  // The box was measured at the scale, so the shift is in scaled pixels: box.x -3 with margin 4
  // shifts by 7 and puts the left edge at pixel 4.
  host.runtime().renderer().draw(o, *picture,
                                 Matrix::translation(options.margin - box.x, options.margin - box.y) *
                                     Matrix::scaling(options.scale, options.scale));
  return picture;
}

// Colours every object of that name, not just the first, and goes on into the children of a match
// as well.
void paintFlat(DisplayObject& o, const std::string& name, std::uint32_t rgb) {
  if (o.name() == name) {
    ColorTransform ct = o.colorTransform();
    ct.setColor(rgb);
    o.setColorTransform(ct);
  }
  if (auto* c = dynamic_cast<DisplayObjectContainer*>(&o))
    for (const auto& child : c->children()) paintFlat(*child, name, rgb);
}

// The label comes from the clip's current frame, so `frame` must already be showing. The result
// reads like 5 "open", or just 5 without a label.
std::string frameCaption(DisplayObject& o, int frame) {
  std::string caption = std::to_string(frame);
  if (auto* clip = dynamic_cast<MovieClip*>(&o)) {
    std::string label = clip->currentFrameLabel();
    if (!label.empty()) caption += " \"" + label + "\"";
  }
  return caption;
}

}  // namespace

bool ClipPreview::render(HeadlessHost& host, const PreviewOptions& options, std::string& error) {
  auto clip = host.library().create(options.className);
  if (!clip) {
    error = "no clip class '" + options.className + "' in the library";
    return false;
  }
  host.stage()->addChild(clip);
  int total = frameCount(*clip);
  // Run after every frame change, as a frame may hold children the one before did not.
  auto tint = [&] {
    for (const auto& [name, rgb] : options.tints) paintFlat(*clip, name, rgb);
  };

  if (!options.sheet) {
    // A frame out of range gives the nearest one: of 12 frames, 0 shows the first and 99 the last.
    int frame = std::clamp(options.frame, 1, total);
    Rect box = framesBounds(*clip, frame, frame, options.scale);
    showFrame(*clip, frame);
    tint();
    auto picture = framePicture(host, *clip, options, box);
    host.stage()->removeChild(clip);
    if (!writePng(*picture, options.out)) {
      error = "cannot write " + options.out;
      return false;
    }
    return true;
  }

  // One box for all frames keeps the clip's origin at the same spot in each cell, so movement
  // between frames can be compared.
  Rect box = framesBounds(*clip, 1, total, options.scale);
  auto sheet = std::make_shared<Sprite>();
  // Makes the grid nearly square: 10 frames give 4 columns and, rounded up below, 3 rows.
  int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(total))));
  double cellW = 0, cellH = 0;
  // All pictures are made before any is placed, because the cell size depends on the largest.
  std::vector<std::shared_ptr<BitmapData>> pictures;
  std::vector<std::string> captions;
  for (int f = 1; f <= total; ++f) {
    showFrame(*clip, f);
    tint();
    pictures.push_back(framePicture(host, *clip, options, box));
    captions.push_back(frameCaption(*clip, f));
    cellW = std::max(cellW, static_cast<double>(pictures.back()->width()));
    cellH = std::max(cellH, static_cast<double>(pictures.back()->height()));
  }
  // Leaves room for the caption under very narrow clips.
  cellW = std::max(cellW, 60.0);
  for (int i = 0; i < total; ++i) {
    double x = (i % columns) * (cellW + 4), y = (i / columns) * (cellH + LABEL_HEIGHT + 4);
    auto frame = std::make_shared<Bitmap>(pictures[i]);
    frame->setX(x);
    frame->setY(y);
    sheet->addChild(frame);
    auto strip = std::make_shared<Sprite>();
    strip->graphics().beginFill(0xffffff);
    strip->graphics().drawRect(0, 0, cellW, LABEL_HEIGHT);
    strip->setX(x);
    strip->setY(y + cellH);
    sheet->addChild(strip);
    auto caption = std::make_shared<TextField>(cellW, LABEL_HEIGHT);
    TextFormat f;
    f.size = 12;
    f.color = 0x333333;
    caption->setFormat(f);
    caption->setText(captions[i]);
    caption->setX(x);
    caption->setY(y + cellH + 1);
    sheet->addChild(caption);
  }
  int rows = (total + columns - 1) / columns;
  // The last column and row have no gap after them: 4 columns of 60 take 4 * 64 - 4 = 252.
  double sheetW = columns * (cellW + 4) - 4, sheetH = rows * (cellH + LABEL_HEIGHT + 4) - 4;
  // A long animation makes a big sheet: it is shrunk to stay a picture viewers can open.
  double shrink = std::min(1.0, MAX_SHEET_SIDE / std::max(sheetW, sheetH));
  // The longer side sets the shrink for both: 10000 by 4000 is drawn at 0.8, as 8000 by 3200.
  // Smaller sheets are not enlarged.
  RenderSurface out(static_cast<int>(std::ceil(sheetW * shrink)),
                    static_cast<int>(std::ceil(sheetH * shrink)));
  out.clear(0xffd8dde6);
  host.runtime().renderer().draw(*sheet, out, Matrix::scaling(shrink, shrink));
  host.stage()->removeChild(clip);
  if (!out.writePng(options.out)) {
    error = "cannot write " + options.out;
    return false;
  }
  return true;
}

}  // namespace rt
