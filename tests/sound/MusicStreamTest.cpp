#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "common/AudioDriver.hpp"
#include "platform/sound/MusicStream.hpp"
#include "sound/WavFixture.hpp"

namespace {

constexpr rt::OutputFormat kStereo44{AUDIO_S16LSB, 2, 44100};

std::unique_ptr<rt::MusicStream> openStream(const std::string& path, const rt::OutputFormat& out,
                                            int repeats) {
  const auto wav = rt::WavFormat::read(path);
  return wav ? rt::MusicStream::open(path, *wav, out, repeats) : nullptr;
}

// What the device would get in buffers of `frames` frames, `bytes` in all.
std::vector<std::int16_t> pull(rt::MusicStream& stream, std::size_t samples, int frames = 1024) {
  std::vector<std::int16_t> out(samples);
  for (std::size_t at = 0; at < samples;) {
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(frames) * 2, samples - at);
    stream.fill(reinterpret_cast<std::uint8_t*>(out.data() + at), static_cast<int>(n * 2));
    at += n;
  }
  return out;
}

// In the device's own format the stream hands out the file's samples exactly, once per run,
// and silence after the last run; buffers of any size see the same sound.
struct RunsCase {
  int repeats;
  int bufferFrames;
};

class MusicStreamRuns : public ::testing::TestWithParam<RunsCase> {};

TEST_P(MusicStreamRuns, PlaysEveryRunThenSilence) {
  const WavSpec spec{300, 44100, 2, true};
  const auto stream = openStream(writeWav("runs.wav", spec), kStereo44, GetParam().repeats);
  ASSERT_TRUE(stream);
  const std::vector<std::int16_t> file = wavSamples(spec);
  const int runs = GetParam().repeats + 1;
  const std::vector<std::int16_t> out = pull(*stream, file.size() * runs + 4096, GetParam().bufferFrames);
  for (int run = 0; run < runs; ++run)
    EXPECT_TRUE(std::equal(file.begin(), file.end(), out.begin() + static_cast<long>(run * file.size())))
        << "run " << run;
  EXPECT_TRUE(std::all_of(out.begin() + static_cast<long>(runs * file.size()), out.end(),
                          [](std::int16_t s) { return s == 0; }));
  EXPECT_TRUE(stream->ended());
  EXPECT_FALSE(stream->failed());
}

INSTANTIATE_TEST_SUITE_P(Repeats, MusicStreamRuns,
                         ::testing::Values(RunsCase{0, 1024}, RunsCase{2, 1024}, RunsCase{2, 333}));

TEST(MusicStream, PositionCountsWhatWasHandedOutWithinTheRun) {
  const auto stream = openStream(writeWav("position.wav", {1000, 44100, 2}), kStereo44, 5);
  ASSERT_TRUE(stream);
  EXPECT_DOUBLE_EQ(stream->position(), 0);
  pull(*stream, 44100 * 2 / 4);
  EXPECT_NEAR(stream->position(), 0.25, 1e-9);
  pull(*stream, 44100 * 2);
  EXPECT_NEAR(stream->position(), 0.25, 1e-9) << "one more second is one more run";
  EXPECT_FALSE(stream->ended());
}

// Converting as it plays gives the sound the mixer's whole-file decoder gives. At twice the rate
// (the game's music) it is the same sample for sample, within one step of rounding; at other
// rates the converter may sit a fraction of a sample later after its first block, which a
// steady tone shows as a small, constant difference and never as a drift or a gap.
struct ConvertCase {
  int rate;
  int channels;
  bool noise;
  int worst;  // the largest difference allowed from the decoder's samples
};

class MusicStreamConverts : public ::testing::TestWithParam<ConvertCase> {};

TEST_P(MusicStreamConverts, LikeTheMixersDecoder) {
  ASSERT_TRUE(SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 &&
              Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0)
      << "the mixer does not open on the audio driver " << audioDriver() << ": " << Mix_GetError();
  int rate = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&rate, &format, &channels);
  const ConvertCase& c = GetParam();
  WavSpec spec{2500, c.rate, c.channels, c.noise};
  if (!c.noise) spec.toneHz = 300;
  const std::string path = writeWav("convert.wav", spec);
  Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
  ASSERT_NE(chunk, nullptr);
  const auto stream = openStream(path, {format, channels, rate}, 0);
  ASSERT_TRUE(stream);
  const std::size_t n = chunk->alen / 2;
  const std::vector<std::int16_t> out = pull(*stream, n + 8192);
  const auto* decoded = reinterpret_cast<const std::int16_t*>(chunk->abuf);
  int worst = 0;
  for (std::size_t i = 0; i < n; ++i) worst = std::max(worst, std::abs(decoded[i] - out[i]));
  EXPECT_LE(worst, c.worst);
  EXPECT_TRUE(stream->ended());
  Mix_FreeChunk(chunk);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// A sine of 300 Hz at 8192 moved by a whole sample at 44 100 Hz changes by up to 350.
INSTANTIATE_TEST_SUITE_P(Formats, MusicStreamConverts,
                         ::testing::Values(ConvertCase{22050, 2, true, 1}, ConvertCase{22050, 1, true, 1},
                                           ConvertCase{8000, 1, false, 350},
                                           ConvertCase{48000, 2, false, 350}));

TEST(MusicStream, FileThatBreaksOffEndsTheStreamInSilence) {
  const WavSpec spec{2000, 44100, 2, true};
  const std::string path = writeWav("breaks.wav", spec);
  const auto stream = openStream(path, kStereo44, 1000);
  ASSERT_TRUE(stream);
  std::filesystem::resize_file(path, std::filesystem::file_size(path) / 4);
  const std::vector<std::int16_t> out = pull(*stream, 44100 * 2 * 2);
  EXPECT_TRUE(stream->failed());
  EXPECT_TRUE(stream->ended());
  EXPECT_TRUE(std::all_of(out.end() - 44100, out.end(), [](std::int16_t s) { return s == 0; }));
}

TEST(MusicStream, FilesItCannotPlayAreNotOpened) {
  const std::string path = writeWav("gone.wav", {100, 44100, 2});
  const auto wav = rt::WavFormat::read(path);
  ASSERT_TRUE(wav);
  std::filesystem::remove(path);
  EXPECT_FALSE(rt::MusicStream::open(path, *wav, kStereo44, 0));
  rt::WavFormat six = *wav;
  six.channels = 6;
  EXPECT_FALSE(rt::MusicStream::open(writeWav("six.wav", {100, 44100, 2}), six, kStereo44, 0));
}

}  // namespace
