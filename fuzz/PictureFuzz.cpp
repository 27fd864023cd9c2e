// Any bytes as a promotion picture, the way the game takes one that has downloaded: admitted or
// refused on the frame loop, then decoded within the board's cap. Neither may crash, read or
// write out of bounds, leak or hang; a decoded picture has the pixels its size says.
//
// A PNG's chunks each end in a CRC that its decoder checks first, so nearly every mutation of
// one would stop there: a PNG with a wrong CRC runs a second time with every whole chunk given
// its right CRC.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "frontend/LoadingScreen.hpp"
#include "net/TestPictures.hpp"
#include "platform/net/Picture.hpp"

namespace {

// The PNG with the right CRC on every chunk that lies within it; false when nothing changed.
bool repairPngCrcs(std::string& png) {
  constexpr std::string_view SIGNATURE("\x89PNG\r\n\x1a\n", 8);
  if (png.compare(0, SIGNATURE.size(), SIGNATURE) != 0) return false;
  auto byte = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(png[i])); };
  bool changed = false;
  std::size_t at = SIGNATURE.size();
  while (at + 12 <= png.size()) {
    const std::size_t length = byte(at) << 24 | byte(at + 1) << 16 | byte(at + 2) << 8 | byte(at + 3);
    if (length > png.size() - at - 12) break;
    const std::string crc = test::be32(test::crc32(std::string_view(png).substr(at + 4, length + 4)));
    if (png.compare(at + 8 + length, 4, crc) != 0) {
      png.replace(at + 8 + length, 4, crc);
      changed = true;
    }
    at += 12 + length;
  }
  return changed;
}

// The picture path of a download, and what a decoded picture must be.
void takePicture(std::string_view bytes) {
  const rt::PictureCap cap = LoadingScreen::PICTURE_CAP;
  if (!rt::admitPicture(bytes, cap)) return;
  const auto pic = rt::decodePicture(bytes, cap);
  if (pic && (pic->width <= 0 || pic->height <= 0 || pic->width > cap.width || pic->height > cap.height ||
              pic->pixels.size() != static_cast<std::size_t>(pic->width) * pic->height))
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  rt::prepareDecoders();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  takePicture(bytes);
  std::string repaired(bytes);
  if (repairPngCrcs(repaired)) takePicture(repaired);
  return 0;
}
