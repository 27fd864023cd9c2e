#pragma once
// Pictures for download tests: real PNG, JPEG, GIF and BMP bytes, a header that lies about its
// size, and PNG chunks put together by hand.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace test {

// The surface written by `save` into memory; the surface is freed.
template <typename Save>
std::string encode(SDL_Surface* surface, Save save) {
  std::string bytes(1 << 20, '\0');
  SDL_RWops* rw = SDL_RWFromMem(bytes.data(), static_cast<int>(bytes.size()));
  save(surface, rw);
  bytes.resize(static_cast<std::size_t>(SDL_RWtell(rw)));
  SDL_RWclose(rw);
  SDL_FreeSurface(surface);
  return bytes;
}

// The surface encoded as PNG bytes; the surface is freed.
inline std::string encodePng(SDL_Surface* surface) {
  return encode(surface, [](SDL_Surface* s, SDL_RWops* rw) { IMG_SavePNG_RW(s, rw, 0); });
}

// A w x h surface of one opaque colour (0xRRGGBB).
inline SDL_Surface* filled(int w, int h, std::uint32_t rgb) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(s, nullptr, 0xFF000000u | rgb);
  return s;
}

inline std::string jpeg(int w, int h, std::uint32_t rgb) {
  return encode(filled(w, h, rgb), [](SDL_Surface* s, SDL_RWops* rw) { IMG_SaveJPG_RW(s, rw, 0, 90); });
}

inline std::string bmp(int w, int h, std::uint32_t rgb) {
  return encode(filled(w, h, rgb), [](SDL_Surface* s, SDL_RWops* rw) { SDL_SaveBMP_RW(s, rw, 0); });
}

// A PNG header that claims 100000 x 100000 pixels, far larger than any picture the game shows.
inline std::string hugePngHeader() {
  std::string b("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\x01\x86\xa0\0\x01\x86\xa0\x08\x06\0\0\0", 29);
  return b + std::string(64, '\0');
}

inline std::uint32_t crc32(std::string_view bytes) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : bytes) {
    c ^= b;
    for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
  }
  return c ^ 0xFFFFFFFFu;
}

inline std::string be32(std::uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
          static_cast<char>(v)};
}

// One PNG chunk whose length field says `declared`, whatever `data` holds.
inline std::string pngChunk(const std::string& type, const std::string& data, std::uint32_t declared) {
  return be32(declared) + type + data + be32(crc32(type + data));
}
inline std::string pngChunk(const std::string& type, const std::string& data) {
  return pngChunk(type, data, static_cast<std::uint32_t>(data.size()));
}

// Where the first chunk after the header starts in any PNG: signature (8) and header chunk (25).
constexpr std::size_t PNG_AFTER_HEADER = 33;

// A 1 x 1 PNG with a background chunk whose length runs far past the end of the file. The
// decoder, taking it at its word, reads past the end and never comes back.
inline std::string lyingBackgroundPng() {
  const std::string good = encodePng(filled(1, 1, 0x3366CC));
  return good.substr(0, PNG_AFTER_HEADER) + pngChunk("bKGD", std::string(6, '\0'), 1000) +
         good.substr(PNG_AFTER_HEADER);
}

// One LZW code of a GIF's image data and the number of bits it is written in.
struct GifCode {
  int code;
  int bits;
};

// A GIF of w x h pixels with a 4-colour table (0xRRGGBB) whose one image holds `codes` as they
// are given, with the smallest code size (clear 4, end 5), in data blocks of 255 bytes.
// `interlaced` marks the image so; `transparent` (0..3) comes in a graphic control block first.
inline std::string gifOfCodes(int w, int h, const std::vector<std::uint32_t>& palette,
                              const std::vector<GifCode>& codes, bool interlaced = false,
                              int transparent = -1) {
  auto le16 = [](int v) { return std::string{static_cast<char>(v & 255), static_cast<char>(v >> 8 & 255)}; };
  std::string out = "GIF89a" + le16(w) + le16(h) + std::string("\xF1\x00\x00", 3);  // 4-colour table
  for (int i = 0; i < 4; ++i) {
    const std::uint32_t c = i < static_cast<int>(palette.size()) ? palette[i] : 0;
    out += {static_cast<char>(c >> 16), static_cast<char>(c >> 8), static_cast<char>(c)};
  }
  if (transparent >= 0)
    out += std::string("\x21\xF9\x04\x01\x00\x00", 6) + static_cast<char>(transparent) + '\0';
  out += ',' + le16(0) + le16(0) + le16(w) + le16(h) + (interlaced ? '\x40' : '\0');
  std::string data;
  unsigned bits = 0, count = 0;
  for (const GifCode& c : codes) {
    bits |= static_cast<unsigned>(c.code) << count;
    count += static_cast<unsigned>(c.bits);
    while (count >= 8) {
      data += static_cast<char>(bits & 255);
      bits >>= 8;
      count -= 8;
    }
  }
  if (count > 0) data += static_cast<char>(bits & 255);
  out += '\x02';  // the smallest code size
  for (std::size_t at = 0; at < data.size(); at += 255) {
    const std::string block = data.substr(at, 255);
    out += static_cast<char>(block.size());
    out += block;
  }
  out += '\0';
  return out + ';';
}

// A GIF of w x h pixels, each an index into `palette` (0xRRGGBB, 4 colours), without
// compression worth the name: a clear code before every second pixel keeps the codes 3 bits.
inline std::string gif(int w, int h, const std::vector<std::uint32_t>& palette,
                       const std::vector<int>& pixels, bool interlaced = false, int transparent = -1) {
  std::vector<GifCode> codes;
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    if (i % 2 == 0) codes.push_back({4, 3});  // clear
    codes.push_back({pixels[i], 3});
  }
  codes.push_back({5, 3});  // end
  return gifOfCodes(w, h, palette, codes, interlaced, transparent);
}

// An 8 x 8 GIF whose first code after a clear names table entry 7, which does not exist yet, and
// whose next codes build on it: an LZW decoder that takes codes at their word runs out of bounds.
inline std::string gifWithAnUndefinedCode() {
  return gifOfCodes(8, 8, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF},
                    {{4, 3}, {7, 3}, {6, 3}, {3, 3}, {6, 4}, {5, 4}});
}

// A small real JPEG whose frame header declares w x h pixels instead (its data is for 16 x 8).
inline std::string jpegDeclaring(int w, int h) {
  std::string b = jpeg(16, 8, 0x3366CC);
  const std::size_t frame = b.find("\xFF\xC0");
  b[frame + 5] = static_cast<char>(h >> 8);
  b[frame + 6] = static_cast<char>(h & 255);
  b[frame + 7] = static_cast<char>(w >> 8);
  b[frame + 8] = static_cast<char>(w & 255);
  return b;
}

}  // namespace test
