/*
 * Checks what the WAV reader reports for headers that are plain, unusual, cut short or wrong. Each
 * row of a table holds a header description and the expected result; the parameterised test writes
 * that header to a file, reads it back and compares. The rows start from one default, 16-bit
 * stereo PCM, and change just the fields they are about.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>

#include "platform/sound/WavFormat.hpp"
#include "sound/WavFixture.hpp"

namespace {

// A WAV file put together piece by piece, so that each case can break one thing.
struct Header {
  std::string riff = "RIFF";
  std::uint16_t tag = 1;
  std::uint16_t channels = 2;
  std::uint32_t rate = 22050;
  std::uint16_t bits = 16;
  std::uint16_t subTag = 0;  // written only for the extensible tag
  std::string before;        // a chunk written before "fmt "
  std::uint32_t dataSize = 8800;
  std::uint32_t written = 8800;  // bytes of samples actually in the file
};

// Little-endian, lowest byte first: le(22050, 2) gives the bytes 0x22 0x56. At most 4 bytes, as a
// shift by 32 would be undefined.
std::string le(std::uint32_t v, int bytes) {
  std::string s;
  for (int i = 0; i < bytes; ++i) s += static_cast<char>(v >> (8 * i) & 255);
  return s;
}

std::string writeHeader(const std::string& name, const Header& h) {
  const std::uint16_t frame = static_cast<std::uint16_t>(h.channels * (h.bits / 8));
  std::string fmt =
      le(h.tag, 2) + le(h.channels, 2) + le(h.rate, 4) + le(h.rate * frame, 4) + le(frame, 2) + le(h.bits, 2);
  // The extensible form adds a length field of 22 and then 22 bytes: 2 for the valid bits, 4 for
  // the channel mask, 2 for the sub tag and 14 of filler. The sub tag holds the real encoding.
  if (h.tag == 0xFFFE) fmt += le(22, 2) + le(h.bits, 2) + le(3, 4) + le(h.subTag, 2) + std::string(14, 'x');
  // The data chunk states dataSize but carries h.written bytes, so a row can claim more samples
  // than the file has.
  std::string body = "WAVE" + h.before + "fmt " + le(static_cast<std::uint32_t>(fmt.size()), 4) + fmt +
                     "data" + le(h.dataSize, 4) + std::string(h.written, '\0');
  const std::string path = (soundTestDir() / name).string();
  // The temporary stream closes at the end of this statement, so the file is complete when its
  // path is returned.
  std::ofstream(path, std::ios::binary) << h.riff << le(static_cast<std::uint32_t>(body.size()), 4) << body;
  return path;
}

struct Case {
  const char* name;
  Header header;
  // When this is false the fields after it are not compared.
  bool readable;
  rt::WavFormat::Encoding encoding;
  std::uint64_t dataBytes;
  bool complete;
};

Header with(void (*change)(Header&)) {
  Header h;
  change(h);
  return h;
}

// Data is counted in whole frames: at 4 bytes a frame, 8803 bytes give 8800, and a file cut at
// 4001 gives 4000 and is not complete. The 3-byte LIST chunk is followed by a pad byte, since
// chunks start at even offsets; a reader that forgot it would miss "fmt ".
const Case kCases[] = {
    {"pcm16_stereo", Header{}, true, rt::WavFormat::Encoding::Pcm, 8800, true},
    {"float", with([](Header& h) { h.tag = 3, h.bits = 32; }), true, rt::WavFormat::Encoding::Float, 8800,
     true},
    {"extensible_float", with([](Header& h) { h.tag = 0xFFFE, h.bits = 32, h.subTag = 3; }), true,
     rt::WavFormat::Encoding::Float, 8800, true},
    {"odd_chunk_skipped", with([](Header& h) { h.before = "LIST" + le(3, 4) + "abc" + '\0'; }), true,
     rt::WavFormat::Encoding::Pcm, 8800, true},
    {"odd_data_whole_frames", with([](Header& h) { h.dataSize = h.written = 8803; }), true,
     rt::WavFormat::Encoding::Pcm, 8800, true},
    {"cut_short", with([](Header& h) { h.written = 4001; }), true, rt::WavFormat::Encoding::Pcm, 4000, false},
    {"not_riff", with([](Header& h) { h.riff = "RIFX"; }), false, {}, 0, false},
    {"adpcm", with([](Header& h) { h.tag = 2; }), false, {}, 0, false},
    {"data_before_format", with([](Header& h) { h.before = "data" + le(2, 4) + "ab"; }), false, {}, 0, false},
};

class WavFormatCases : public ::testing::TestWithParam<Case> {};

TEST_P(WavFormatCases, ReadsTheHeaderOnly) {
  const Case& c = GetParam();
  const auto wav = rt::WavFormat::read(writeHeader(std::string(c.name) + ".wav", c.header));
  ASSERT_EQ(wav.has_value(), c.readable);
  if (!wav) return;
  EXPECT_EQ(wav->encoding, c.encoding);
  EXPECT_EQ(wav->channels, c.header.channels);
  EXPECT_EQ(wav->rate, static_cast<int>(c.header.rate));
  EXPECT_EQ(wav->dataBytes, c.dataBytes);
  EXPECT_EQ(wav->complete, c.complete);
  // For the default header: 8800 / (22050 × 4) is about 0.0998 s.
  EXPECT_NEAR(wav->seconds(), c.dataBytes / (c.header.rate * wav->frameBytes * 1.0), 1e-12);
}

// The row's name becomes the test's name, so it must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Headers, WavFormatCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WavFormat, MissingFileIsNotRead) { EXPECT_FALSE(rt::WavFormat::read("/nonexistent/x.wav")); }

}  // namespace
