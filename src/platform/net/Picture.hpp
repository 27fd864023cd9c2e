#pragma once
// A decoded picture: width x height pixels, each a premultiplied ARGB32 value in native byte
// order (cairo's CAIRO_FORMAT_ARGB32), rows without padding.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
};

// Reads the size of a PNG or JPEG from its header, without decoding; nullopt for anything else.
struct PictureSize {
  int width;
  int height;
};
std::optional<PictureSize> sniffPictureSize(std::string_view bytes);

enum class PictureFormat { Png, Jpeg, Gif };

// The largest picture a caller takes, in pixels a side.
struct PictureCap {
  int width;
  int height;

  // The smallest cap that takes width x height, each rounded up to whole pixels.
  static constexpr PictureCap covering(double width, double height) { return {whole(width), whole(height)}; }

 private:
  static constexpr int whole(double v) {
    return static_cast<int>(v) < v ? static_cast<int>(v) + 1 : static_cast<int>(v);
  }
};

// What a walk over a picture file's structure found: its format and the size it declares (for a
// GIF, the largest of its screen and its images).
struct PictureLayout {
  PictureFormat format;
  PictureSize size;
};

// Walks the structure of a PNG (signature, header chunk first, every chunk up to the end chunk),
// a JPEG (start marker, every segment up to the first scan, a frame header before it) or a GIF
// (header, colour tables and every block up to the trailer) without decoding. nullopt, with the
// reason in `why`, unless the bytes are one of the three and every length they give lies within
// them: the decoders take those lengths at their word and would read on past the end.
std::optional<PictureLayout> checkPicture(std::string_view bytes, std::string* why = nullptr);

// checkPicture, and then the size the file declares (for a GIF, that of its screen and of every
// image) within `cap`: what a caller learns before anything is decoded. nullopt, with the reason
// in `why`, for a file that is refused.
std::optional<PictureLayout> admitPicture(std::string_view bytes, PictureCap cap, std::string* why = nullptr);

// Decodes bytes that admitPicture lets through with the decoder of the format it found (PNG and
// JPEG with SDL2_image, GIF with giflib) into a Picture; nullopt, with the reason in `why`, when
// admitPicture refuses them or the decoder fails. Safe on any one thread once prepareDecoders has
// run; a decoding uses nothing another one does.
std::optional<Picture> decodePicture(std::string_view bytes, PictureCap cap, std::string* why = nullptr);

// Loads the PNG and JPEG decoders (SDL2_image's libraries) at once: called on the main thread
// before decoding starts on another.
void prepareDecoders();

}  // namespace rt
