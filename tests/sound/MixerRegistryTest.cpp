// The sound registry on the real mixer (SDL's dummy audio driver): music is streamed, so it
// costs nothing until it plays, keeps its place when stopped and lets everything go at a change
// of screen.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

#include "common/AudioDriver.hpp"
#include "platform/sound/MixerBackend.hpp"
#include "platform/sound/SoundRegistry.hpp"
#include "sound/MixerWait.hpp"
#include "sound/WavFixture.hpp"

namespace {

// Wires a registry to a real mixer and to a clock that moves only when a test advances it. Member
// order matters: tweens needs the clock, the registry needs mixer and tweens, and destruction in
// reverse takes the registry down before what it refers to. The two music files last 12 s and 11 s
// and are streamed, while the 300 ms effect is decoded on loading.
struct MixerRegistry : ::testing::Test {
  rt::Clock clock;
  rt::Tweens tweens{clock};
  rt::MixerBackend mixer;
  rt::SoundRegistry registry{mixer, tweens};
  std::string music = writeWav("reg-music.wav", {12000, 8000, 1, true});
  std::string other = writeWav("reg-other.wav", {11000, 22050, 2});
  std::string effect = writeWav("reg-effect.wav", {300});

  void SetUp() override {
    // A fatal failure here makes GoogleTest skip the test body, so no test runs on a closed mixer.
    ASSERT_TRUE(mixer.isOpen()) << "the mixer does not open on the audio driver " << audioDriver();
  }
  // The channel of the one stream that is open.
  rt::ChannelId streamed() const {
    // A negative position marks a channel without a stream. The lowest match wins, so the answer
    // is unambiguous only while one stream is open; -1 means none was found in channels 0 to 63.
    for (rt::ChannelId c = 0; c < 64; ++c)
      if (mixer.streamPosition(c) >= 0) return c;
    return -1;
  }
  // Plays game frames of 20 ms without real waiting: runFrames(40) makes two. The clock moves
  // first so that the tweens work with the new time, and the registry updates last, after the
  // tweens have changed their values. The audio thread keeps its own pace meanwhile.
  void runFrames(double ms) {
    for (double t = 0; t < ms; t += 20) {
      clock.advance(20);
      tweens.update();
      registry.update();
    }
  }
};

TEST_F(MixerRegistry, RegisteringMusicDecodesNothing) {
  registry.add("music", music);
  registry.add("music2", other);
  EXPECT_EQ(mixer.decodedBytes(), 0u);
  EXPECT_EQ(mixer.streamCount(), 0u);
  registry.play("music", 1, rt::SoundRegistry::FOREVER);
  EXPECT_TRUE(registry.isSounding("music"));
  EXPECT_EQ(mixer.streamCount(), 1u);
  EXPECT_EQ(mixer.decodedBytes(), 0u);
  registry.add("btn_down", effect);
  EXPECT_GT(mixer.decodedBytes(), 0u) << "effects are ready to play at once";
}

TEST_F(MixerRegistry, StoppedMusicGoesOnFromWhereItStopped) {
  registry.add("music", music);
  registry.play("music", 1, rt::SoundRegistry::FOREVER);
  const rt::ChannelId ch = streamed();
  ASSERT_GE(ch, 0);
  ASSERT_TRUE(waitFor([&] { return mixer.streamPosition(ch) > 0.1; }));
  // Stopping pauses the stream and leaves it open, which is why its position can still be read
  // from the same channel below.
  registry.stop("music");
  EXPECT_FALSE(registry.isSounding("music"));
  const double stopped = mixer.streamPosition(ch);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(mixer.streamPosition(ch), stopped);
  registry.play("music", 1, rt::SoundRegistry::FOREVER);
  EXPECT_EQ(streamed(), ch) << "the same stream, not a new one";
  ASSERT_TRUE(waitFor([&] { return mixer.streamPosition(ch) > stopped + 0.05; }));
  EXPECT_TRUE(registry.isSounding("music"));
}

TEST_F(MixerRegistry, RemoveAllReleasesPausedMusicAtOnceAndFadingMusicAfterItsFade) {
  registry.add("music", music);
  registry.add("music2", other);
  registry.play("music", 1, rt::SoundRegistry::FOREVER);
  registry.play("music2", 1, rt::SoundRegistry::FOREVER);
  // Leaves one music sounding and one paused, the two states that removeAll treats differently.
  registry.stop("music2");
  EXPECT_EQ(mixer.streamCount(), 2u);
  registry.removeAll();
  EXPECT_EQ(mixer.streamCount(), 1u) << "the paused one is closed";
  // The next screen's music starts under the same key while the old one fades.
  registry.add("music", other);
  registry.play("music", 1, rt::SoundRegistry::FOREVER);
  EXPECT_EQ(mixer.streamCount(), 2u);
  // Two frames more than the fade takes, so rounding to 20 ms steps cannot leave it unfinished.
  // The old stream closes and the new one under the same key must survive.
  runFrames(rt::SoundRegistry::FADE_SECONDS * 1000 + 40);
  EXPECT_EQ(registry.fadingCount(), 0u);
  EXPECT_EQ(mixer.streamCount(), 1u);
  registry.removeAll();
  // Ends the fade without moving the clock; its completion has to close the last stream.
  tweens.completeAll();
  EXPECT_EQ(mixer.streamCount(), 0u);
  EXPECT_EQ(mixer.decodedBytes(), 0u);
}

// A music file that is missing or broken is reported with its name and the key stays silent;
// the game goes on.
struct BadMusic {
  const char* name;
  // A plain function pointer, so the lambdas in the table cannot capture. It is called in the test
  // body, which means that files are written when their case runs and not when the table is built.
  std::string (*make)();
  bool goneAfterRegistration;
};

const BadMusic kBadMusic[] = {
    {"missing", [] { return std::string("/nonexistent/MenuMusic.wav"); }, false},
    {"garbage",
     [] {
       const std::string path = (soundTestDir() / "garbage.wav").string();
       const char bytes[] = "RIFF\x1c\0\0\0WAVEfmt \x02\0\0\0not a sound at all";
       // The length comes from sizeof, less the terminator, because the bytes contain zeros:
       // strlen would stop after 5. The temporary stream closes at the end of the statement, so
       // the file is complete before its path is returned.
       std::ofstream(path, std::ios::binary).write(bytes, sizeof bytes - 1);
       return path;
     },
     false},
    {"cut_short",
     [] {
       const std::string path = writeWav("cut.wav", {12000});
       // The header still announces 12 s of sound, but only half of the file is there.
       std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
       return path;
     },
     false},
    {"removed_after_registration", [] { return writeWav("removed.wav", {12000}); }, true},
};

// MixerRegistry already derives from ::testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would bring in a second Test base.
class MixerRegistryBadMusic : public MixerRegistry, public ::testing::WithParamInterface<BadMusic> {};

TEST_P(MixerRegistryBadMusic, IsReportedAndStaysSilent) {
  const std::string path = GetParam().make();
  ::testing::internal::CaptureStderr();
  // Registration succeeds even for a bad file. Capturing starts before it because the report may
  // come here or only at play, as with the file removed in between.
  EXPECT_TRUE(registry.add("music", path));
  if (GetParam().goneAfterRegistration) std::filesystem::remove(path);
  registry.play("music", 1, rt::SoundRegistry::FOREVER);
  runFrames(40);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(registry.has("music"));
  EXPECT_FALSE(registry.isSounding("music"));
  EXPECT_EQ(mixer.streamCount(), 0u);
  EXPECT_NE(err.find(std::filesystem::path(path).filename().string()), std::string::npos) << err;
}

INSTANTIATE_TEST_SUITE_P(Files, MixerRegistryBadMusic, ::testing::ValuesIn(kBadMusic),
                         [](const auto& info) { return std::string(info.param.name); });

// Every way the registry silences a key that sounds, on the mixer's own output: the sound fades
// over a few ms instead of stopping in one sample, for a streamed music and a decoded effect.
struct Silencing {
  const char* what;
  // Takes the tweens as well, since a removal can be finished early only through them.
  void (*act)(rt::SoundRegistry&, rt::Tweens&);
};

const Silencing kSilencings[] = {
    {"stopped", [](rt::SoundRegistry& r, rt::Tweens&) { r.stop("key"); }},
    {"removed, its fade completed at once",
     [](rt::SoundRegistry& r, rt::Tweens& t) {
       // removeAll starts the fade and completeAll jumps to its end, so no time passes on the
       // clock and only the mixer is left to smooth the cut.
       r.removeAll();
       t.completeAll();
     }},
    {"master volume set to 0", [](rt::SoundRegistry& r, rt::Tweens&) { r.setMasterVolume(0); }},
};

// Renders 4000 frames, silences the key, then renders 4000 more into the same buffer, so that the
// step across the moment of silencing is measured too. Output::Pulled lets the test ask for the
// frames itself, which puts the action at an exact frame instead of wherever an audio thread
// happens to be.
TEST(PulledMixerRegistry, EverySilencingFadesInAFewMilliseconds) {
  const std::string music = writeWav("pulled-music.wav", {12000, 44100, 1, false, 440});
  const std::string effect = writeWav("pulled-effect.wav", {2000, 44100, 1, false, 440});
  for (const Silencing& silencing : kSilencings) {
    for (const std::string& file : {music, effect}) {
      rt::Clock clock;
      rt::Tweens tweens{clock};
      rt::MixerBackend mixer(rt::MixerBackend::Output::Pulled);
      ASSERT_TRUE(mixer.isOpen()) << "the mixer does not open on the audio driver " << audioDriver();
      const std::string what =
          std::string(silencing.what) + ", " + std::filesystem::path(file).filename().string();
      {
        rt::SoundRegistry registry{mixer, tweens};
        registry.add("key", file);
        registry.play("key", 1, 0);
        const int channels = mixer.channels();
        std::vector<std::int16_t> heard(static_cast<std::size_t>(8000 * channels));
        mixer.render(heard.data(), 4000);
        silencing.act(registry, tweens);
        mixer.render(heard.data() + 4000 * channels, 4000);
        // The tone's own largest step is 2 pi 440 / 44100 of its amplitude, a quarter of full scale.
        int step = 0;
        // Samples are interleaved, so each is compared with the one a whole frame earlier, in its
        // own channel. Starting at channels skips the first frame, which has no predecessor.
        for (std::size_t i = static_cast<std::size_t>(channels); i < heard.size(); ++i)
          step = std::max(step, std::abs(heard[i] - heard[i - static_cast<std::size_t>(channels)]));
        // The bound is about 515: 8192 * 0.0627 gives 513.6, plus 2 for rounding. Cutting the tone
        // at its peak would step by 8192.
        EXPECT_LE(step, 8192 * 2 * M_PI * 440 / 44100 + 2) << what;
        // Frame 4400 is about 9 ms after the silencing. Two neighbouring frames are added up
        // because the sine may cross zero at one of them.
        EXPECT_GT(std::abs(heard[static_cast<std::size_t>(4400 * channels)]) +
                      std::abs(heard[static_cast<std::size_t>(4401 * channels)]),
                  0)
            << what << ": still sounding just after";
        // From 1000 frames after the silencing, about 23 ms, each sample must be exactly 0. ASSERT
        // stops at the first that is not, instead of reporting thousands.
        for (std::size_t i = static_cast<std::size_t>(5000 * channels); i < heard.size(); ++i)
          ASSERT_EQ(heard[i], 0) << what << ": silent after the fade";
      }
    }
  }
}

}  // namespace
