#pragma once
// Draws an authored picture once per class, scale (whole hundredths) and colour, and hands out
// any number of bitmaps sharing that drawing. Drawings are never thrown away.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>

namespace rt {
class Bitmap;
class BitmapData;
class ClipLibrary;
class MovieClip;
}  // namespace rt

class BitmapCache {
 public:
  static constexpr std::uint32_t MARGIN = 2;

  // The library the board makes its pictures from (ball, ice, boosters, marks, effects).
  static void setLibrary(const rt::ClipLibrary* library);
  static const rt::ClipLibrary* library();
  // A new instance of a clip class, or an empty clip when the class is unknown (logged once).
  static std::shared_ptr<rt::MovieClip> makeClip(const std::string& className);

  // A new bitmap over the cached drawing of that class, scale and colour. A colour above 0
  // paints the picture's "diffuse" part flat in it.
  static std::shared_ptr<rt::Bitmap> getBitmap(const std::string& clipClass, bool subPixel, double scale,
                                               std::uint32_t color = 0);

  static std::size_t drawingCount();
  static void clear();

 private:
  using Key = std::tuple<std::string, std::uint32_t, std::uint32_t>;
  static std::shared_ptr<rt::BitmapData> drawClip(const std::string& clipClass, double scale,
                                                  std::uint32_t color);
  static std::shared_ptr<rt::Bitmap> makeBitmap(const std::shared_ptr<rt::BitmapData>& drawing,
                                                bool subPixel);
  static std::map<Key, std::shared_ptr<rt::BitmapData>>& cache();
};
