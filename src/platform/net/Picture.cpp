#include "platform/net/Picture.hpp"

#include <SDL.h>
#include <SDL_image.h>

namespace rt {

namespace {

unsigned byteAt(std::string_view b, std::size_t i) { return static_cast<unsigned char>(b[i]); }
unsigned be16(std::string_view b, std::size_t i) { return byteAt(b, i) << 8 | byteAt(b, i + 1); }
unsigned long be32(std::string_view b, std::size_t i) {
  return static_cast<unsigned long>(be16(b, i)) << 16 | be16(b, i + 2);
}

std::optional<PictureSize> jpegSize(std::string_view b) {
  std::size_t i = 2;
  while (i + 9 < b.size()) {
    if (byteAt(b, i) != 0xFF) return std::nullopt;
    const unsigned marker = byteAt(b, i + 1);
    if (marker == 0xFF) {
      ++i;
      continue;
    }
    if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
      i += 2;
      continue;
    }
    const unsigned length = be16(b, i + 2);
    if (length < 2) return std::nullopt;
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) return PictureSize{static_cast<int>(be16(b, i + 7)), static_cast<int>(be16(b, i + 5))};
    i += 2 + length;
  }
  return std::nullopt;
}

}  // namespace

std::optional<PictureSize> sniffPictureSize(std::string_view b) {
  static const char png[] = "\x89PNG\r\n\x1a\n";
  if (b.size() >= 24 && b.substr(0, 8) == std::string_view(png, 8) && b.substr(12, 4) == "IHDR") {
    const unsigned long w = be32(b, 16), h = be32(b, 20);
    if (w > 0x7fffffff || h > 0x7fffffff) return std::nullopt;
    return PictureSize{static_cast<int>(w), static_cast<int>(h)};
  }
  if (b.size() >= 4 && byteAt(b, 0) == 0xFF && byteAt(b, 1) == 0xD8) return jpegSize(b);
  return std::nullopt;
}

std::optional<Picture> decodePicture(std::string_view bytes, int maxSide) {
  const auto size = sniffPictureSize(bytes);
  if (!size || size->width <= 0 || size->height <= 0 || size->width > maxSide || size->height > maxSide)
    return std::nullopt;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) return std::nullopt;
  SDL_Surface* loaded = IMG_Load_RW(rw, 1);
  if (!loaded) return std::nullopt;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  if (!argb) return std::nullopt;
  if (argb->w != size->width || argb->h != size->height) {
    SDL_FreeSurface(argb);
    return std::nullopt;
  }
  Picture pic;
  pic.width = argb->w;
  pic.height = argb->h;
  pic.pixels.resize(static_cast<std::size_t>(pic.width) * pic.height);
  SDL_LockSurface(argb);
  for (int y = 0; y < pic.height; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) +
                                                             static_cast<std::size_t>(y) * argb->pitch);
    for (int x = 0; x < pic.width; ++x) {
      const std::uint32_t p = row[x];
      const std::uint32_t a = p >> 24;
      auto mul = [a](std::uint32_t c) { return (c * a + 127) / 255; };
      pic.pixels[static_cast<std::size_t>(y) * pic.width + x] =
          a << 24 | mul(p >> 16 & 255) << 16 | mul(p >> 8 & 255) << 8 | mul(p & 255);
    }
  }
  SDL_UnlockSurface(argb);
  SDL_FreeSurface(argb);
  return pic;
}

}  // namespace rt
