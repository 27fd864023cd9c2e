// Any bytes as a promotion picture, the way the game takes one that has downloaded: admitted or
// refused on the frame loop, then decoded within the board's cap. Neither may crash, read or
// write out of bounds, leak or hang; a decoded picture has the pixels its size says.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "frontend/LoadingScreen.hpp"
#include "platform/net/Picture.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  rt::prepareDecoders();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const rt::PictureCap cap = LoadingScreen::PICTURE_CAP;
  if (!rt::admitPicture(bytes, cap)) return 0;
  const auto pic = rt::decodePicture(bytes, cap);
  if (pic && (pic->width <= 0 || pic->height <= 0 || pic->width > cap.width || pic->height > cap.height ||
              pic->pixels.size() != static_cast<std::size_t>(pic->width) * pic->height))
    std::abort();
  return 0;
}
