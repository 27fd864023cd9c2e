/*
 * Decodes the first image of a GIF held in memory into 32-bit pixels, using giflib. giflib pulls
 * its bytes through a callback, and the records before the image are walked for the transparent
 * colour. The image's size and colour table are then checked, its rows are read as colour indices,
 * and a palette turns these into pixels. Each refusal returns an empty optional and, if the caller
 * asked for it, a reason.
 */
#include "platform/net/GifDecoder.hpp"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace rt {

namespace {

// The bytes giflib reads from, front to back.
struct Source {
  std::string_view bytes;
  std::size_t at = 0;
};

int readBytes(GifFileType* gif, GifByteType* into, int count) {
  auto* source = static_cast<Source*>(gif->UserData);
  // A negative count is treated as 0. The position never passes the end, so the subtraction cannot
  // wrap, and at the end 0 bytes are returned.
  const std::size_t n =
      std::min(static_cast<std::size_t>(std::max(count, 0)), source->bytes.size() - source->at);
  std::memcpy(into, source->bytes.data() + source->at, n);
  source->at += n;
  return static_cast<int>(n);
}

// Closes the file however the decoding ends.
struct GifFile {
  GifFileType* gif = nullptr;
  ~GifFile() {
    int error = 0;
    if (gif) DGifCloseFile(gif, &error);
  }
};

std::optional<Picture> refuse(std::string* why, const std::string& reason) {
  // The caller may pass null when it does not want the reason.
  if (why) *why = reason;
  return std::nullopt;
}

std::optional<Picture> giflibRefused(std::string* why, int error) {
  const char* text = GifErrorString(error);
  return refuse(why, std::string("the GIF decoder refused it: ") + (text ? text : "unknown error"));
}

// The transparent colour a graphic control block gives, or -1.
int transparentIndex(const GifByteType* block) {
  // Byte 0 is the block's length, and it must be at least 4 before byte 4 may be read. The low bit
  // of byte 1 says whether a transparent index is given at all.
  if (!block || block[0] < 4 || !(block[1] & 1)) return -1;
  return block[4];
}

// The rows of an interlaced image come in four passes: every 8th from 0, every 8th from 4, every
// 4th from 2, every 2nd from 1.
std::vector<int> rowOrder(int height, bool interlaced) {
  std::vector<int> rows;
  rows.reserve(static_cast<std::size_t>(height));
  if (!interlaced) {
    for (int y = 0; y < height; ++y) rows.push_back(y);
    return rows;
  }
  const int start[] = {0, 4, 2, 1}, step[] = {8, 8, 4, 2};
  // The result lists the target row for each line in file order. A height of 10 gives 0, 8, 4, 2,
  // 6, 1, 3, 5, 7, 9.
  for (int pass = 0; pass < 4; ++pass)
    for (int y = start[pass]; y < height; y += step[pass]) rows.push_back(y);
  return rows;
}

}  // namespace

std::optional<Picture> GifDecoder::decode(std::string_view bytes, PictureSize largest, std::string* why) {
  Source source{bytes};
  int error = 0;
  // giflib keeps a pointer to source, which is declared first and so outlives the file that closes
  // on return.
  GifFile file{DGifOpen(&source, readBytes, &error)};
  if (!file.gif) return giflibRefused(why, error);
  GifFileType* gif = file.gif;
  int transparent = -1;
  for (;;) {
    GifRecordType record = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(gif, &record) == GIF_ERROR) return giflibRefused(why, gif->Error);
    if (record == TERMINATE_RECORD_TYPE) return refuse(why, "broken GIF: no image");
    if (record == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* block = nullptr;
      if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) return giflibRefused(why, gif->Error);
      if (code == GRAPHICS_EXT_FUNC_CODE) transparent = transparentIndex(block);
      // The remaining sub-blocks must be read through, or the next record would be looked for in
      // the middle of this extension.
      while (block)
        if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) return giflibRefused(why, gif->Error);
      continue;
    }
    if (record != IMAGE_DESC_RECORD_TYPE) return refuse(why, "broken GIF: an unknown block");
    if (DGifGetImageDesc(gif) == GIF_ERROR) return giflibRefused(why, gif->Error);
    // Stops at the first image, so later frames of an animation are not read.
    break;
  }
  const GifImageDesc& image = gif->Image;
  if (image.Width <= 0 || image.Height <= 0) return refuse(why, "broken GIF: its first image has no pixels");
  // Checked before the buffers are allocated, so the caller's limit bounds their size.
  if (image.Width > largest.width || image.Height > largest.height)
    return refuse(why, "broken GIF: an image larger than the file declares");
  // The image's own colour table takes precedence over the one shared by the file.
  const ColorMapObject* colours = image.ColorMap ? image.ColorMap : gif->SColorMap;
  if (!colours || !colours->Colors || colours->ColorCount <= 0)
    return refuse(why, "broken GIF: no colour table");

  const auto width = static_cast<std::size_t>(image.Width);
  std::vector<GifPixelType> indices(width * static_cast<std::size_t>(image.Height));
  for (int y : rowOrder(image.Height, image.Interlace))
    if (DGifGetLine(gif, indices.data() + static_cast<std::size_t>(y) * width, image.Width) == GIF_ERROR)
      return giflibRefused(why, gif->Error);

  // An index past the colour table, like the transparent one, draws nothing.
  std::uint32_t palette[256] = {};
  for (int i = 0; i < std::min(colours->ColorCount, 256); ++i) {
    const GifColorType& c = colours->Colors[i];
    // Alpha goes in the top byte, then red, green and blue: 255, 128, 0 becomes 0xFFFF8000.
    palette[i] = 0xFF000000u | static_cast<std::uint32_t>(c.Red) << 16 |
                 static_cast<std::uint32_t>(c.Green) << 8 | c.Blue;
  }
  // Must follow the loop, which may have given this index an opaque colour. The index comes from
  // one byte, so it fits the 256 entries.
  if (transparent >= 0) palette[transparent] = 0;
  Picture pic;
  pic.width = image.Width;
  pic.height = image.Height;
  pic.pixels.resize(indices.size());
  std::transform(indices.begin(), indices.end(), pic.pixels.begin(),
                 [&](GifPixelType i) { return palette[i]; });
  return pic;
}

}  // namespace rt
