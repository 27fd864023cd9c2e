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

// Decodes PNG, JPEG or GIF bytes (SDL2_image, the decoder of the format checkPicture found) into
// a Picture; nullopt, with the reason in `why`, when checkPicture refuses them or they are larger
// than maxSide on either side (both checked before decoding), or the decoder fails.
std::optional<Picture> decodePicture(std::string_view bytes, int maxSide, std::string* why = nullptr);

}  // namespace rt
