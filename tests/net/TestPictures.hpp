#pragma once
// Pictures for download tests: real PNG bytes, and a header that lies about its size.
#include <SDL.h>
#include <SDL_image.h>

#include <string>

namespace test {

// The surface encoded as PNG bytes; the surface is freed.
inline std::string encodePng(SDL_Surface* surface) {
  std::string bytes(1 << 16, '\0');
  SDL_RWops* rw = SDL_RWFromMem(bytes.data(), static_cast<int>(bytes.size()));
  IMG_SavePNG_RW(surface, rw, 0);
  bytes.resize(static_cast<std::size_t>(SDL_RWtell(rw)));
  SDL_RWclose(rw);
  SDL_FreeSurface(surface);
  return bytes;
}

// A PNG header that claims 100000 x 100000 pixels, far larger than any picture the game shows.
inline std::string hugePngHeader() {
  std::string b("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\x01\x86\xa0\0\x01\x86\xa0\x08\x06\0\0\0", 29);
  return b + std::string(64, '\0');
}

}  // namespace test
