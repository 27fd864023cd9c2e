/*
 * Recognises PNG, JPEG and GIF by their first bytes, checks their structure and turns them into
 * premultiplied pixels. decodePicture() goes through admitPicture(), which calls checkPicture()
 * for the walk of the format and then holds the declared size against the cap. The layout found
 * picks the decoder and gives it the size to expect. The walks work on offsets into the caller's
 * bytes and test each length before stepping over it. sniffPictureSize() stands apart: it reads a
 * size without checking the whole structure.
 */
#include "platform/net/Picture.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

#include "platform/net/GifDecoder.hpp"

namespace rt {

namespace {

// The cast keeps 0xFF at 255 where char is signed. None of these readers checks its index, so the
// caller must know the bytes are there.
unsigned byteAt(std::string_view b, std::size_t i) { return static_cast<unsigned char>(b[i]); }
// The bytes 01 2C give 300 here; le16 reads the same number from 2C 01.
unsigned be16(std::string_view b, std::size_t i) { return byteAt(b, i) << 8 | byteAt(b, i + 1); }
unsigned le16(std::string_view b, std::size_t i) { return byteAt(b, i) | byteAt(b, i + 1) << 8; }
unsigned long be32(std::string_view b, std::size_t i) {
  return static_cast<unsigned long>(be16(b, i)) << 16 | be16(b, i + 2);
}

constexpr std::string_view PNG_SIGNATURE("\x89PNG\r\n\x1a\n", 8);

// C0 to CF are frame headers except C4 (Huffman tables), C8 (reserved) and CC (arithmetic coding
// conditioning), which carry no size.
bool isJpegFrame(unsigned marker) {
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Hops from segment to segment after the start marker until a frame header. A segment's length
// counts its own two bytes but not the marker: a segment at 2 with length 16 puts the next marker
// at 20. The loop condition covers the furthest read, the width at i + 7 and i + 8.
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
    if (isJpegFrame(marker))
      return PictureSize{static_cast<int>(be16(b, i + 7)), static_cast<int>(be16(b, i + 5))};
    i += 2 + length;
  }
  return std::nullopt;
}

// Each walk returns the layout, or nullopt with the reason in `why`.
using Walk = std::optional<PictureLayout>;

Walk refuse(std::string* why, const char* reason) {
  if (why) *why = reason;
  return std::nullopt;
}

// A chunk is a length, a type, the data and a checksum, so it takes length + 12 bytes: the 13-byte
// header chunk at 8 puts the next one at 33. Checksums are not compared here, and bytes after the
// end chunk are not looked at.
Walk walkPng(std::string_view b, std::string* why) {
  std::size_t i = PNG_SIGNATURE.size();
  bool first = true, data = false;
  PictureSize size{0, 0};
  while (i + 8 <= b.size()) {
    const unsigned long length = be32(b, i);
    const std::string_view type = b.substr(i + 4, 4);
    // Bounding the length first also keeps length + 12 below from wrapping where unsigned long has
    // 32 bits.
    if (length > 0x7fffffff || !std::all_of(type.begin(), type.end(), [](char c) {
          return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        }))
      return refuse(why, "broken PNG: a chunk with a bad length or type");
    if (length + 12 > b.size() - i) return refuse(why, "broken PNG: a chunk runs past the end");
    if (first) {
      if (type != "IHDR" || length != 13) return refuse(why, "broken PNG: the header chunk is not first");
      // The chunk is known to be whole and 13 bytes long, so both reads lie inside it. A size of
      // zero passes here and is refused by admitPicture().
      const unsigned long w = be32(b, i + 8), h = be32(b, i + 12);
      if (w > 0x7fffffff || h > 0x7fffffff) return refuse(why, "broken PNG: a bad size");
      size = {static_cast<int>(w), static_cast<int>(h)};
      first = false;
    }
    if (type == "IDAT") data = true;
    if (type == "IEND") {
      if (!data) return refuse(why, "broken PNG: no image data");
      return PictureLayout{PictureFormat::Png, size};
    }
    i += 12 + length;
  }
  return refuse(why, "broken PNG: it ends before its end chunk");
}

// Goes no further than the first scan, since the coded data after it has no lengths to follow. If
// several frame headers come before the scan, the last one gives the size.
Walk walkJpeg(std::string_view b, std::string* why) {
  std::size_t i = 2;
  std::optional<PictureSize> size;
  while (i + 2 <= b.size()) {
    if (byteAt(b, i) != 0xFF) return refuse(why, "broken JPEG: no marker where one belongs");
    const unsigned marker = byteAt(b, i + 1);
    if (marker == 0xFF) {  // fill byte
      ++i;
      continue;
    }
    if ((marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {  // no length of their own
      i += 2;
      continue;
    }
    if (marker == 0xD8 || marker == 0xD9)
      return refuse(why, "broken JPEG: a start or end marker before the scan");
    if (i + 4 > b.size()) break;
    const std::size_t length = be16(b, i + 2);
    if (length < 2) return refuse(why, "broken JPEG: a segment with a bad length");
    // At least 4 bytes are left at i, so the subtraction cannot wrap.
    if (length > b.size() - i - 2) return refuse(why, "broken JPEG: a segment runs past the end");
    if (isJpegFrame(marker)) {
      // The width ends at i + 8, which a segment of 8 bytes from i + 2 covers.
      if (length < 8) return refuse(why, "broken JPEG: a short frame header");
      size = PictureSize{static_cast<int>(be16(b, i + 7)), static_cast<int>(be16(b, i + 5))};
    }
    if (marker == 0xDA) {
      if (!size) return refuse(why, "broken JPEG: a scan before the frame header");
      return PictureLayout{PictureFormat::Jpeg, *size};
    }
    i += 2 + length;
  }
  return refuse(why, "broken JPEG: it ends before its scan");
}

// Past a colour table when `packed` announces one; false when it runs past the end.
bool skipColourTable(std::string_view b, unsigned packed, std::size_t& i) {
  // The low three bits give the number of entries, three bytes each: 0xF7 means 3 << 8 = 768
  // bytes, 0x80 means 6.
  if (packed & 0x80) i += 3u << ((packed & 7) + 1);
  return i <= b.size();
}

// Past a run of data blocks (a length byte, that many bytes) and the empty block that ends it.
bool skipDataBlocks(std::string_view b, std::size_t& i) {
  // The bytes 02 AA BB 00 move i on by 4. Running out before the empty block counts as broken.
  while (i < b.size()) {
    const unsigned n = byteAt(b, i++);
    if (n == 0) return true;
    if (n > b.size() - i) return false;
    i += n;
  }
  return false;
}

// The 13 bytes are the signature and the screen's description. Every image up to the trailer is
// walked, though only the first is decoded, and each side of the result is the largest seen: a 10
// x 10 screen with a 20 x 5 image gives 20 x 10.
Walk walkGif(std::string_view b, std::string* why) {
  if (b.size() < 13) return refuse(why, "broken GIF: it ends in its header");
  PictureSize size{static_cast<int>(le16(b, 6)), static_cast<int>(le16(b, 8))};
  std::size_t i = 13;
  if (!skipColourTable(b, byteAt(b, 10), i))
    return refuse(why, "broken GIF: its colour table runs past the end");
  int images = 0;
  while (i < b.size()) {
    const unsigned block = byteAt(b, i++);
    if (block == 0x3B) {
      if (images == 0) return refuse(why, "broken GIF: no image");
      return PictureLayout{PictureFormat::Gif, size};
    }
    if (block == 0x21) {
      if (i >= b.size()) break;
      ++i;  // the extension's label
      if (!skipDataBlocks(b, i)) return refuse(why, "broken GIF: an extension runs past the end");
    } else if (block == 0x2C) {
      // An image's description is 9 bytes: left, top, width and height of two bytes each, then the
      // flags for its colour table.
      if (b.size() - i < 9) break;
      size.width = std::max(size.width, static_cast<int>(le16(b, i + 4)));
      size.height = std::max(size.height, static_cast<int>(le16(b, i + 6)));
      const unsigned packed = byteAt(b, i + 8);
      i += 9;
      if (!skipColourTable(b, packed, i) || i >= b.size())
        return refuse(why, "broken GIF: an image runs past the end");
      const unsigned codeSize = byteAt(b, i++);
      if (codeSize < 1 || codeSize > 11) return refuse(why, "broken GIF: a bad code size");
      if (!skipDataBlocks(b, i)) return refuse(why, "broken GIF: an image runs past the end");
      ++images;
    } else {
      return refuse(why, "broken GIF: an unknown block");
    }
  }
  return refuse(why, "broken GIF: it ends before its trailer");
}

// A PNG or JPEG through SDL2_image; nullopt, with the reason in `why`, when it fails or gives
// another size than the file declares.
std::optional<Picture> decodeWithSdlImage(std::string_view bytes, const PictureLayout& layout,
                                          std::string* why) {
  // The stream reads the caller's bytes in place, so they must outlive it. The IMG loaders leave
  // it open, hence the close before the result is looked at.
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) return std::nullopt;
  SDL_Surface* loaded = layout.format == PictureFormat::Png ? IMG_LoadPNG_RW(rw) : IMG_LoadJPG_RW(rw);
  SDL_RWclose(rw);
  if (!loaded) {
    if (why) *why = std::string("the decoder refused it: ") + IMG_GetError();
    return std::nullopt;
  }
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  if (!argb) return std::nullopt;
  // The cap was held against the declared size; a decoder giving another one would get round it.
  if (argb->w != layout.size.width || argb->h != layout.size.height) {
    SDL_FreeSurface(argb);
    if (why) *why = "the decoder gave another size than the file declares";
    return std::nullopt;
  }
  Picture pic;
  pic.width = argb->w;
  pic.height = argb->h;
  pic.pixels.resize(static_cast<std::size_t>(pic.width) * pic.height);
  SDL_LockSurface(argb);
  for (int y = 0; y < pic.height; ++y) {
    // Rows are stepped by pitch because SDL may pad them; the Picture's own rows are packed.
    const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) +
                                                             static_cast<std::size_t>(y) * argb->pitch);
    for (int x = 0; x < pic.width; ++x) {
      const std::uint32_t p = row[x];
      const std::uint32_t a = p >> 24;
      // Premultiplies with rounding to the nearest: 200 at alpha 128 gives (25600 + 127) / 255 =
      // 100. Alpha 255 leaves a colour as it is and alpha 0 makes it 0.
      auto mul = [a](std::uint32_t c) { return (c * a + 127) / 255; };
      pic.pixels[static_cast<std::size_t>(y) * pic.width + x] =
          a << 24 | mul(p >> 16 & 255) << 16 | mul(p >> 8 & 255) << 8 | mul(p & 255);
    }
  }
  SDL_UnlockSurface(argb);
  SDL_FreeSurface(argb);
  return pic;
}

}  // namespace

std::optional<PictureSize> sniffPictureSize(std::string_view b) {
  // 24 bytes reach to the end of the height: 8 of signature, 8 of chunk length and type, 4 each
  // for width and height.
  if (b.size() >= 24 && b.substr(0, 8) == PNG_SIGNATURE && b.substr(12, 4) == "IHDR") {
    const unsigned long w = be32(b, 16), h = be32(b, 20);
    if (w > 0x7fffffff || h > 0x7fffffff) return std::nullopt;
    return PictureSize{static_cast<int>(w), static_cast<int>(h)};
  }
  if (b.size() >= 4 && byteAt(b, 0) == 0xFF && byteAt(b, 1) == 0xD8) return jpegSize(b);
  return std::nullopt;
}

// substr cuts itself to what is there, so a file shorter than a signature compares unequal and
// falls through to the refusal.
std::optional<PictureLayout> checkPicture(std::string_view b, std::string* why) {
  if (b.substr(0, PNG_SIGNATURE.size()) == PNG_SIGNATURE) return walkPng(b, why);
  if (b.size() >= 2 && byteAt(b, 0) == 0xFF && byteAt(b, 1) == 0xD8) return walkJpeg(b, why);
  if (b.substr(0, 6) == "GIF87a" || b.substr(0, 6) == "GIF89a") return walkGif(b, why);
  return refuse(why, "not a PNG, JPEG or GIF");
}

// A side equal to the cap passes; 300 x 200 against 300 x 150 is refused with both sizes in the
// reason.
std::optional<PictureLayout> admitPicture(std::string_view bytes, PictureCap cap, std::string* why) {
  const auto layout = checkPicture(bytes, why);
  if (!layout) return std::nullopt;
  const PictureSize size = layout->size;
  if (size.width <= 0 || size.height <= 0) return refuse(why, "a picture without pixels");
  if (size.width > cap.width || size.height > cap.height) {
    if (why)
      *why = std::to_string(size.width) + " x " + std::to_string(size.height) + " pixels is larger than " +
             std::to_string(cap.width) + " x " + std::to_string(cap.height);
    return std::nullopt;
  }
  return layout;
}

// Admits the bytes itself even when the caller has already done so, so no decoder sees bytes that
// skipped the walk.
std::optional<Picture> decodePicture(std::string_view bytes, PictureCap cap, std::string* why) {
  const auto layout = admitPicture(bytes, cap, why);
  if (!layout) return std::nullopt;
  if (layout->format == PictureFormat::Gif) return GifDecoder::decode(bytes, layout->size, why);
  return decodeWithSdlImage(bytes, *layout, why);
}

// PictureDecoder::submit() runs this before it creates its thread, which puts the loading ahead of
// any decoding there.
void prepareDecoders() { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); }

}  // namespace rt
