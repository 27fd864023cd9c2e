#pragma once
// Draws bitmaps for the renderer, keeping pictures of them as they land on the output's pixels.
// A bitmap drawn through a matrix without turn or skew is resampled once for its scale and its
// sub-pixel offset, and that picture is then copied onto whole pixels wherever the same bitmap
// comes again at that scale and offset: many balls of one colour, a ball at rest, the ice of
// every ball. Offsets are taken to the middle of their 128th of a pixel, and every such drawing
// is drawn as its picture (the first time in a picture shared by all first drawings, then in one
// of its own), so a bitmap at a place shows the same pixels whatever was drawn before and
// whichever renderer draws it; pictures unused for a few frames are let go.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/display/BitmapData.hpp"
#include "platform/display/ColorTransform.hpp"
#include "platform/display/Matrix.hpp"
#include "platform/display/render/DamageRect.hpp"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace rt {

class DeviceBitmapCache {
 public:
  // Sub-pixel offsets closer than 1 / PHASES of a pixel share one picture.
  static constexpr int PHASES = 128;
  // Pictures larger than this many pixels are not kept, nor more than MAX_BYTES of them in all.
  static constexpr long MAX_PICTURE_PIXELS = 512L * 512L;
  static constexpr std::size_t MAX_BYTES = 48u << 20;
  static constexpr std::size_t MAX_ENTRIES = 8192;
  // Pictures unused for this many frames are let go.
  static constexpr std::uint64_t KEEP_FRAMES = 8;

  DeviceBitmapCache() = default;
  ~DeviceBitmapCache();
  DeviceBitmapCache(const DeviceBitmapCache&) = delete;
  DeviceBitmapCache& operator=(const DeviceBitmapCache&) = delete;

  // Draws `source` (the pixels of `data`, with `tint` applied to them; the rectangle of the
  // bitmap, filtered by `filter` and padded at its edges) through `m` at `opacity` into `cr`.
  // `frame` counts the caller's frames; pictures are let go by it. With `within`, the frame
  // redraws only those rectangles, and a kept picture is copied only where it meets them.
  void draw(cairo_t* cr, const std::shared_ptr<const BitmapData>& data, cairo_surface_t* source,
            const ColorTransform& tint, const Matrix& m, int filter, double opacity, std::uint64_t frame,
            const std::vector<DamageRect>* within = nullptr);

  // Draws the bitmap's rectangle through `m` with the source's pixels, as it is drawn without
  // a kept picture. With `clearBorder` (the bitmap's outermost pixels are all transparent, as a
  // ball's margin is) and no turn, the whole pixels around the rectangle are filled instead:
  // the same pixels, in one pass without edge coverage.
  static void paint(cairo_t* cr, cairo_surface_t* source, int width, int height, const Matrix& m, int filter,
                    double opacity, bool clearBorder = false);
  // Whether every pixel on the edge of the bitmap is fully transparent.
  static bool hasClearBorder(const BitmapData& data);

  // Lets go of the pictures unused for KEEP_FRAMES frames by `frame` (also done while drawing).
  void prune(std::uint64_t frame);

  // Pictures held now and their bytes (tests, benchmarks).
  std::size_t pictures() const;
  std::size_t bytes() const { return bytes_; }

 private:
  struct Key {
    const BitmapData* data;
    bool tinted;
    int filter;
    std::int64_t a, d;    // the scale, in 2^-32ths
    std::int32_t px, py;  // the sub-pixel offset, in 1 / PHASES
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const;
  };
  struct Border {
    std::weak_ptr<const BitmapData> data;
    std::uint64_t version = 0;
    bool clear = false;
  };
  struct Entry {
    std::weak_ptr<const BitmapData> data;
    std::uint64_t version = 0;
    ColorTransform tint;
    std::uint64_t lastUsed = 0;
    cairo_surface_t* picture = nullptr;  // none until the drawing is seen a second time
    ~Entry();
  };

  bool clearBorder(const std::shared_ptr<const BitmapData>& data, const ColorTransform& tint);
  // A new picture of w x h pixels with the drawing through `m` in it (none beyond MAX_BYTES).
  cairo_surface_t* makePicture(cairo_surface_t* source, int width, int height, const Matrix& m, int w, int h,
                               int filter, bool clear);
  static void paintPicture(cairo_t* cr, cairo_surface_t* source, int width, int height, const Matrix& m,
                           int filter, bool clear);
  // Draws a first drawing with a clear border straight into the pixels of `cr`'s target where its
  // picture would be copied; false when that target or its clip does not allow it.
  static bool paintInPlace(cairo_t* cr, int x, int y, int w, int h, cairo_surface_t* source, int width,
                           int height, const Matrix& m, int filter, double opacity);
  // The picture first drawings are made in, cleared over w x h.
  cairo_surface_t* scratchPicture(int w, int h);

  std::unordered_map<Key, std::unique_ptr<Entry>, KeyHash> entries_;
  std::unordered_map<const BitmapData*, Border> borders_;
  std::size_t bytes_ = 0;
  cairo_surface_t* scratch_ = nullptr;
  cairo_t* scratchCr_ = nullptr;
  std::uint64_t prunedAt_ = 0;
};

}  // namespace rt
