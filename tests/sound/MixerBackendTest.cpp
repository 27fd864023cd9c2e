/*
 * Drives rt::MixerBackend through a real audio device layer and checks channels, memory use and
 * streaming. Tests write WAV files, load them to a sample id and start that id to get a channel,
 * which is then paused, resumed or halted. Streams advance on the audio thread, so tests that
 * depend on progress poll with waitFor instead of assuming a time. The last test swaps the audio
 * driver through environment variables, which the whole process shares.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "common/AudioDriver.hpp"
#include "platform/sound/MixerBackend.hpp"
#include "sound/MixerWait.hpp"
#include "sound/WavFixture.hpp"

namespace {

// Runs on SDL's silent dummy audio driver, unless SDL_AUDIODRIVER names another: channels
// start, pause, resume and halt.
TEST(MixerBackend, ChannelsStartPauseAndHalt) {
  rt::MixerBackend mixer;
  ASSERT_TRUE(mixer.isOpen()) << "the mixer does not open on the audio driver " << audioDriver();
  // An id of 0 means that loading failed, so valid samples are told apart by being nonzero.
  EXPECT_EQ(mixer.load("/nonexistent/x.wav"), 0);
  const rt::SampleId s = mixer.load(writeSilentWav("mixer.wav", 2000));
  ASSERT_NE(s, 0);
  const rt::ChannelId a = mixer.start(s, 0, 1);
  const rt::ChannelId b = mixer.start(s, 5, 0.5);
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  EXPECT_NE(a, b) << "one channel each";
  mixer.pause(a);
  EXPECT_TRUE(mixer.isPlaying(a)) << "paused still holds its sound";
  mixer.resume(a);
  mixer.halt(a);
  EXPECT_FALSE(mixer.isPlaying(a));
  std::vector<rt::ChannelId> many;
  for (int i = 0; i < 40; ++i) many.push_back(mixer.start(s, 0, 1));
  for (auto c : many) EXPECT_GE(c, 0) << "channels grow on demand";
  // Unloading also halts the channels that still play the sample; b was never halted by the test
  // itself.
  mixer.unload(s);
  EXPECT_FALSE(mixer.isPlaying(b));
}

// Short sounds are decoded when they are loaded; long ones only when they play, a piece at a
// time, and nothing of them stays once their channels are halted.
TEST(MixerBackend, LongSoundsAreStreamedAndShortOnesDecoded) {
  rt::MixerBackend mixer;
  ASSERT_TRUE(mixer.isOpen()) << "the mixer does not open on the audio driver " << audioDriver();
  const rt::SampleId music = mixer.load(writeWav("long.wav", {12000}));
  ASSERT_NE(music, 0);
  EXPECT_TRUE(mixer.isStreamed(music));
  EXPECT_EQ(mixer.decodedBytes(), 0u);
  EXPECT_EQ(mixer.streamCount(), 0u);
  const rt::SampleId effect = mixer.load(writeWav("short.wav", {500}));
  EXPECT_FALSE(mixer.isStreamed(effect));
  EXPECT_GT(mixer.decodedBytes(), 0u);
  // Baseline taken with only the short sound decoded: starting the long one twice must add streams
  // but leave this figure unchanged.
  const std::size_t effects = mixer.decodedBytes();

  const rt::ChannelId a = mixer.start(music, 0, 1);
  const rt::ChannelId b = mixer.start(music, 0, 1);
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  EXPECT_EQ(mixer.streamCount(), 2u) << "a stream for each channel";
  EXPECT_EQ(mixer.decodedBytes(), effects);
  EXPECT_TRUE(mixer.isPlaying(a));
  mixer.halt(a);
  EXPECT_EQ(mixer.streamCount(), 1u);
  mixer.unload(music);
  EXPECT_EQ(mixer.streamCount(), 0u);
  EXPECT_FALSE(mixer.isPlaying(b));
}

TEST(MixerBackend, PausedStreamKeepsItsPositionAndGoesOnFromIt) {
  rt::MixerBackend mixer;
  ASSERT_TRUE(mixer.isOpen()) << "the mixer does not open on the audio driver " << audioDriver();
  const rt::ChannelId ch = mixer.start(mixer.load(writeWav("pause.wav", {12000})), 0, 1);
  ASSERT_GE(ch, 0);
  // Lets the audio thread get past the start first, so that a kept position differs from a reset
  // one.
  ASSERT_TRUE(waitFor([&] { return mixer.streamPosition(ch) > 0.1; }));
  mixer.pause(ch);
  const double stopped = mixer.streamPosition(ch);
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  // Exact equality is meant: while paused, the position may not move by even one buffer.
  EXPECT_EQ(mixer.streamPosition(ch), stopped);
  EXPECT_TRUE(mixer.isPlaying(ch));
  mixer.resume(ch);
  ASSERT_TRUE(waitFor([&] { return mixer.streamPosition(ch) > stopped + 0.05; }));
  EXPECT_LT(mixer.streamPosition(ch), stopped + 1) << "went on, did not start over";
}

TEST(MixerBackend, StreamThatBreaksOffWhilePlayingIsReportedAndEnds) {
  rt::MixerBackend mixer;
  ASSERT_TRUE(mixer.isOpen()) << "the mixer does not open on the audio driver " << audioDriver();
  // 12 s of mono noise at 8000 Hz. With 1000 repeats on top, reaching the end of the sound cannot
  // explain a stop within the two seconds of waitFor.
  const std::string path = writeWav("breaks-off.wav", {12000, 8000, 1, true});
  const rt::ChannelId ch = mixer.start(mixer.load(path), 1000, 1);
  ASSERT_GE(ch, 0);
  // Cut only after the start, so the file was whole when it was opened. Behind the 44 byte header
  // 4000 bytes remain, which is 2000 samples or 0.25 s.
  std::filesystem::resize_file(path, 44 + 4000);
  ::testing::internal::CaptureStderr();
  EXPECT_TRUE(waitFor([&] { return !mixer.isPlaying(ch); }));
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("breaks-off.wav"), std::string::npos) << err;
  // Halting a channel that has already ended must be harmless and leave no stream open.
  mixer.halt(ch);
  EXPECT_EQ(mixer.streamCount(), 0u);
}

// What reaches the device is the file's sound: SDL's disk driver writes it to a file, in which
// a stretch of the decoded file is found whole.
TEST(MixerBackend, DeviceGetsTheStreamedSound) {
  // Read before the variable is overwritten, so that it can be put back for later tests.
  const std::string driver = std::getenv("SDL_AUDIODRIVER") ? std::getenv("SDL_AUDIODRIVER") : "";
  const std::string played = (soundTestDir() / "played.raw").string();
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", played.c_str(), 1);
  // In 44100 Hz stereo the samples can reach the device unconverted, and noise makes a stretch
  // recognisable, where a tone would match at many places.
  const WavSpec spec{12000, 44100, 2, true};
  {
    // The inner scope destroys the mixer before the played file is read, so the device is closed
    // by then.
    rt::MixerBackend mixer;
    if (mixer.isOpen()) {
      const rt::SampleId music = mixer.load(writeWav("device.wav", spec));
      ASSERT_TRUE(mixer.isStreamed(music));
      const rt::ChannelId ch = mixer.start(music, 0, 1);
      // Waits beyond 0.2 s, where the stretch searched for below ends.
      ASSERT_TRUE(waitFor([&] { return mixer.streamPosition(ch) > 0.3; }));
    }
  }
  setenv("SDL_AUDIODRIVER", driver.c_str(), 1);
  std::ifstream in(played, std::ios::binary);
  if (!in) GTEST_SKIP() << "no disk audio driver";
  const std::string out((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // 0.1 s is 4410 frames, so 8820 interleaved samples or 17640 bytes. The search compares bytes,
  // so one changed or dropped sample in the stretch fails it.
  const std::vector<std::int16_t> file = wavSamples(spec);
  // 0.1 s into the music, 0.1 s long.
  const std::string stretch(reinterpret_cast<const char*>(file.data() + 8820), 8820 * 2);
  EXPECT_NE(out.find(stretch), std::string::npos) << out.size() << " bytes played";
}

}  // namespace
