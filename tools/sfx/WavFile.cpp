/*
 * Converts between AudioBuffer and RIFF WAVE bytes held in memory. Reading loads the whole file,
 * walks its chunks to find the format and the sample bytes, and converts to float only after the
 * walk, so the chunk order does not matter. Writing builds the complete file as a string before
 * touching the disk.
 */
#include "WavFile.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace fpaudio {
namespace {

// Built byte by byte, so neither the host's byte order nor the pointer's alignment matters.
std::uint32_t u32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t u16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

void put32(std::string& s, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
void put16(std::string& s, std::uint16_t v) {
  s.push_back(static_cast<char>(v & 0xff));
  s.push_back(static_cast<char>(v >> 8));
}

}  // namespace

// Until the header checks pass, out is untouched; an unsupported format leaves it with the new
// rate and channels but no samples.
bool WavFile::read(const std::string& path, AudioBuffer& out, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot open " + path;
    return false;
  }
  std::vector<unsigned char> d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (d.size() < 12 || std::memcmp(d.data(), "RIFF", 4) != 0 || std::memcmp(d.data() + 8, "WAVE", 4) != 0) {
    error = path + ": not a RIFF WAVE file";
    return false;
  }
  int format = 0, channels = 0, bits = 0;
  std::uint32_t rate = 0;
  const unsigned char* data = nullptr;
  std::size_t dataSize = 0;
  std::size_t pos = 12;
  while (pos + 8 <= d.size()) {
    const unsigned char* chunk = d.data() + pos;
    std::size_t size = u32(chunk + 4);
    std::size_t body = pos + 8;
    // A chunk that claims more bytes than the file holds is cut to what is there, so a truncated
    // data chunk still yields its samples.
    std::size_t avail = std::min(size, d.size() - body);
    if (std::memcmp(chunk, "fmt ", 4) == 0 && avail >= 16) {
      format = u16(chunk + 8);
      channels = u16(chunk + 10);
      rate = u32(chunk + 12);
      bits = u16(chunk + 22);
      // In an extensible header the real format code is the first two bytes of the subformat, 24
      // bytes into the body, hence the need for 26.
      if (format == 0xFFFE && avail >= 26) format = u16(chunk + 8 + 24);
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      data = chunk + 8;
      dataSize = avail;
    }
    // Chunks are padded to even length: a size of 5 advances 6 bytes past the header.
    pos = body + size + (size & 1);
  }
  if (!data || channels <= 0 || rate == 0) {
    error = path + ": missing fmt or data chunk";
    return false;
  }
  out.rate = static_cast<int>(rate);
  out.channels = channels;
  out.samples.clear();
  if (format == 1 && bits == 16) {
    std::size_t n = dataSize / 2;
    out.samples.resize(n);
    for (std::size_t i = 0; i < n; ++i)
      out.samples[i] = static_cast<float>(static_cast<std::int16_t>(u16(data + 2 * i))) / 32768.0f;
  } else if (format == 3 && bits == 32) {
    std::size_t n = dataSize / 4;
    out.samples.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
      std::uint32_t v = u32(data + 4 * i);
      float f;
      std::memcpy(&f, &v, 4);
      out.samples[i] = std::isfinite(f) ? f : 0.0f;
    }
  } else {
    error = path + ": unsupported sample format " + std::to_string(format) + "/" + std::to_string(bits);
    return false;
  }
  // Drops an incomplete last frame: 7 stereo samples become 6.
  out.samples.resize(out.samples.size() - out.samples.size() % static_cast<std::size_t>(channels));
  return true;
}

bool WavFile::write(const std::string& path, const AudioBuffer& in, std::string& error) {
  std::string s;
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(in.samples.size() * 2);
  s += "RIFF";
  // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the fmt chunk and 8 for the
  // data header make 36.
  put32(s, 36 + dataBytes);
  s += "WAVEfmt ";
  put32(s, 16);
  put16(s, 1);
  put16(s, static_cast<std::uint16_t>(in.channels));
  put32(s, static_cast<std::uint32_t>(in.rate));
  put32(s, static_cast<std::uint32_t>(in.rate * in.channels * 2));
  put16(s, static_cast<std::uint16_t>(in.channels * 2));
  put16(s, 16);
  s += "data";
  put32(s, dataBytes);
  s.reserve(s.size() + dataBytes);
  for (float f : in.samples) {
    // Clamping comes first, so loud samples flatten instead of wrapping around; -1 becomes -32767.
    long v = std::lround(std::clamp(f, -1.0f, 1.0f) * 32767.0f);
    put16(s, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
  }
  // Write next to the target and rename, so an interrupted build never leaves half a file.
  const std::string tmp = path + ".part";
  {
    // The inner scope closes the stream, flushing it before the rename.
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out || !out.write(s.data(), static_cast<std::streamsize>(s.size()))) {
      error = "cannot write " + tmp;
      return false;
    }
  }
  if (std::rename(tmp.c_str(), path.c_str()) != 0) {
    error = "cannot rename " + tmp + " to " + path;
    return false;
  }
  return true;
}

}  // namespace fpaudio
