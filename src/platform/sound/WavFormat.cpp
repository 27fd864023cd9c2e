/*
 * Walks the chunks of a RIFF/WAVE file until it meets the samples, filling the result from the
 * format chunk that has to come before them. Numbers are assembled byte by byte, so the host's
 * byte order plays no part. Samples cut short by the end of the file are still accepted, with a
 * smaller byte count.
 */
#include "platform/sound/WavFormat.hpp"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace rt {

namespace {

std::uint32_t le32(const unsigned char* p) {
  // The top byte is made unsigned before its shift, as an int would take a byte of 128 or more
  // into its sign bit. Bytes 44 AC 00 00 (hex) give 44100.
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::uint16_t le16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

constexpr std::uint16_t TAG_PCM = 1;
constexpr std::uint16_t TAG_FLOAT = 3;
constexpr std::uint16_t TAG_EXTENSIBLE = 0xFFFE;

}  // namespace

std::optional<WavFormat> WavFormat::read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  unsigned char head[12];
  if (!in.read(reinterpret_cast<char*>(head), 12)) return std::nullopt;
  if (std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0) return std::nullopt;
  std::error_code ec;
  const std::uint64_t fileSize = std::filesystem::file_size(path, ec);
  if (ec) return std::nullopt;

  WavFormat wav;
  bool haveFormat = false;
  unsigned char chunk[8];
  while (in.read(reinterpret_cast<char*>(chunk), 8)) {
    const std::uint32_t size = le32(chunk + 4);
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      unsigned char fmt[40] = {};
      if (size < 16 || !in.read(reinterpret_cast<char*>(fmt), std::min<std::uint32_t>(size, 40)))
        return std::nullopt;
      std::uint16_t tag = le16(fmt);
      // The extensible header names the encoding in the first two bytes of its sub-format.
      if (tag == TAG_EXTENSIBLE && size >= 26) tag = le16(fmt + 24);
      if (tag != TAG_PCM && tag != TAG_FLOAT) return std::nullopt;
      wav.encoding = tag == TAG_FLOAT ? Encoding::Float : Encoding::Pcm;
      wav.channels = le16(fmt + 2);
      wav.rate = static_cast<int>(le32(fmt + 4));
      wav.frameBytes = le16(fmt + 12);
      wav.bits = le16(fmt + 14);
      // A sample takes whole bytes: 16-bit stereo needs 2 * 2 = 4 bytes a frame, 12-bit mono needs
      // 2. Passing this also means frameBytes is not zero, which the remainder taken for dataBytes
      // relies on.
      if (wav.channels <= 0 || wav.rate <= 0 || wav.bits <= 0 ||
          wav.frameBytes != wav.channels * ((wav.bits + 7) / 8))
        return std::nullopt;
      haveFormat = true;
      if (size > 40) in.seekg(size - 40, std::ios::cur);
      // Chunks are padded to an even length, and the pad byte is not counted in the size.
      if (size & 1) in.seekg(1, std::ios::cur);
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!haveFormat) return std::nullopt;
      wav.dataOffset = static_cast<std::uint64_t>(in.tellg());
      std::uint64_t bytes = size;
      // With samples at offset 44, a stated size of 1000 and a file of 546 bytes, 502 bytes
      // remain; frames of 4 bytes then cut that to 500.
      if (wav.dataOffset + bytes > fileSize) {
        wav.complete = false;
        bytes = fileSize > wav.dataOffset ? fileSize - wav.dataOffset : 0;
      }
      wav.dataBytes = bytes - bytes % static_cast<std::uint64_t>(wav.frameBytes);
      return wav;
    } else {
      in.seekg(size + (size & 1), std::ios::cur);
    }
  }
  return std::nullopt;
}

}  // namespace rt
