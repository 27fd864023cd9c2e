/*
 * Makes clips from a library that is set once for all callers, draws each into a square bitmap and
 * keeps the drawing in a map. getBitmap looks the drawing up, calls drawClip only on a miss, and
 * wraps the result in a new bitmap centred on its origin. The library should be set before the
 * first request: drawings already in the map, empty ones for missing clips included, stay until
 * clear is called.
 */
#include "board/BitmapCache.hpp"

#include <cmath>
#include <cstdio>
#include <iostream>
#include <set>

#include "platform/display/Bitmap.hpp"
#include "platform/display/BitmapData.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/library/ClipLibrary.hpp"

namespace {
const rt::ClipLibrary*& librarySlot() {
  static const rt::ClipLibrary* library = nullptr;
  return library;
}
}  // namespace

// Only the pointer is kept, so the caller owns the library and must keep it alive while clips are
// made.
void BitmapCache::setLibrary(const rt::ClipLibrary* library) { librarySlot() = library; }
const rt::ClipLibrary* BitmapCache::library() { return librarySlot(); }

std::shared_ptr<rt::MovieClip> BitmapCache::makeClip(const std::string& className) {
  std::shared_ptr<rt::MovieClip> clip;
  if (const rt::ClipLibrary* lib = library()) clip = lib->createClip(className);
  if (!clip) {
    static std::set<std::string> reported;
    if (reported.insert(className).second)
      std::cerr << "frostpop: board picture " << className << " is missing from the clip library\n";
    clip = std::make_shared<rt::MovieClip>();
  }
  return clip;
}

std::map<BitmapCache::Key, std::shared_ptr<rt::BitmapData>>& BitmapCache::cache() {
  static std::map<Key, std::shared_ptr<rt::BitmapData>> drawings;
  return drawings;
}

std::size_t BitmapCache::drawingCount() { return cache().size(); }
void BitmapCache::clear() { cache().clear(); }

std::shared_ptr<rt::Bitmap> BitmapCache::getBitmap(const std::string& clipClass, bool subPixel, double scale,
                                                   std::uint32_t color) {
  // The scale is cut to whole hundredths: 0.756 and 0.759 both give 75 and share one drawing, made
  // at whichever scale was asked for first.
  const Key key{clipClass, static_cast<std::uint32_t>(scale * 100), color};
  auto& drawings = cache();
  auto it = drawings.find(key);
  if (it == drawings.end()) it = drawings.emplace(key, drawClip(clipClass, scale, color)).first;
  return makeBitmap(it->second, subPixel);
}

std::shared_ptr<rt::BitmapData> BitmapCache::drawClip(const std::string& clipClass, double scale,
                                                      std::uint32_t color) {
  std::shared_ptr<rt::MovieClip> instance = makeClip(clipClass);
  // Colour 0 means no tint, so the picture keeps its authored colours.
  if (color > 0) {
    if (auto diffuse = instance->getChildByName("diffuse")) {
      rt::ColorTransform ct = diffuse->colorTransform();
      ct.setColor(color);
      diffuse->setColorTransform(ct);
    }
    // The colour's own sign, where the picture has one for it.
    if (auto mark = std::dynamic_pointer_cast<rt::MovieClip>(instance->getChildByName("mark"))) {
      char label[8];
      // The frame label is six upper-case hex digits, such as 00FF7F. The mask holds it to six,
      // which fits the buffer with its terminator.
      std::snprintf(label, sizeof label, "%06X", static_cast<unsigned>(color & 0xFFFFFF));
      if (!mark->gotoAndStop(std::string_view(label))) mark->gotoAndStop(1);
    }
  }
  instance->setScale(scale);
  const rt::Rect own = instance->getBounds(instance.get());
  // The square is sized from the width alone, so the art should be no taller than wide and centred
  // on its origin. A width of 50 at scale 0.75 gives 37, a side of 41 and a centre of 20.5; the
  // margin leaves two pixels free on each edge.
  const int w = static_cast<int>(std::trunc(own.width * scale));
  const int side = std::max(0, w) + 2 * static_cast<int>(MARGIN);
  auto drawing = std::make_shared<rt::BitmapData>(side, side, true, 0);
  const double centre = w / 2.0 + MARGIN;
  drawing->draw(*instance, rt::Matrix(scale, 0, 0, scale, centre, centre), true);
  return drawing;
}

std::shared_ptr<rt::Bitmap> BitmapCache::makeBitmap(const std::shared_ptr<rt::BitmapData>& drawing,
                                                    bool subPixel) {
  auto bitmap = std::make_shared<rt::Bitmap>(
      drawing, subPixel ? rt::PixelSnapping::Never : rt::PixelSnapping::Always, true);
  const double shown = subPixel ? 0.99 : 1.0;
  bitmap->setScale(shown);
  bitmap->setX(-drawing->width() * shown / 2);
  // The width serves for y as well because drawings are square. A 41-pixel drawing sits at -20.5,
  // or at -20.295 when shown at 0.99.
  bitmap->setY(-drawing->width() * shown / 2);
  return bitmap;
}
