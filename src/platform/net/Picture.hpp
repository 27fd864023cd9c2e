#pragma once
// A decoded picture: width x height pixels, each a premultiplied ARGB32 value in native byte
// order (cairo's CAIRO_FORMAT_ARGB32), rows without padding.
#include <cstdint>
#include <optional>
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

// Decodes PNG or JPEG bytes (SDL2_image) into a Picture; nullopt when they are not a picture or
// are larger than maxSide on either side (checked before decoding).
std::optional<Picture> decodePicture(std::string_view bytes, int maxSide);

}  // namespace rt
