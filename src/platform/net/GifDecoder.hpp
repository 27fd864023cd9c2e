#pragma once
// The first image of a GIF, through giflib: its colour table (its own, else the file's), its
// transparent colour (from the control block before it) and its interlaced rows put in order.
// Only the bytes given are read; any error giflib reports, a first image with no pixels or no
// colour table refuses the file.
#include <optional>
#include <string>
#include <string_view>

#include "platform/net/Picture.hpp"

namespace rt {

class GifDecoder {
 public:
  // nullopt, with the reason in `why`, when the file cannot be read; the picture has the first
  // image's own size, which must lie within `largest` (what checkPicture found the file declares).
  static std::optional<Picture> decode(std::string_view bytes, PictureSize largest, std::string* why);
};

}  // namespace rt
