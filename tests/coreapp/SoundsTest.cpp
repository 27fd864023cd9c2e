/*
 * Checks loading, playing and stopping of sounds by key, with generated silent files and a backend
 * driven by the animation clock. The suite writes one file for each asset in the sound groups and
 * points the asset folder variable at them before any test loads a group. The sound switches, the
 * registry and the clock are shared static state, so the fixture puts them back around every test.
 * Each test loads a group first and then asks which keys are known or sounding.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/Sounds.hpp"
#include "platform/anim/Anim.hpp"
#include "platform/sound/SilentBackend.hpp"
#include "platform/sound/SoundRegistry.hpp"

namespace {

// A second of silence in a WAV file, so the silent backend has a length to play.
void writeWav(const std::filesystem::path& path) {
  // One second of 16-bit mono: 8000 samples of 2 bytes make 16000 bytes.
  const std::uint32_t rate = 8000, bytes = rate * 2;
  std::ofstream out(path, std::ios::binary);
  // Writes the number's bytes as they lie in memory, which gives the little-endian fields WAV
  // needs on a little-endian host.
  auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out << "RIFF";
  // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8 for
  // the data header make 36, so 16036 here.
  u32(36 + bytes);
  out << "WAVEfmt ";
  // Format chunk of 16 bytes: PCM, one channel, 8000 samples and 16000 bytes a second, 2 bytes a
  // sample frame, 16 bits a sample.
  u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
  out << "data";
  u32(bytes);
  std::string silence(bytes, '\0');
  out.write(silence.data(), silence.size());
}

class SoundsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    auto root = std::filesystem::temp_directory_path() / ("frostpop-sounds-" + std::to_string(::getpid()));
    // The folder must exist first, since opening an output file does not create its directories.
    // The process id in the root keeps parallel runs apart.
    std::filesystem::create_directories(root / "sounds");
    for (const auto& [group, keys] : Sounds::SOUND_GROUPS)
      for (const auto& [key, asset] : keys) writeWav(root / Sounds::assetPath(asset));
    ::setenv("FROSTPOP_BUILD_ASSETS", root.c_str(), 1);
    soundRoot() = root;
  }
  static void TearDownTestSuite() { std::filesystem::remove_all(soundRoot()); }
  static std::filesystem::path& soundRoot() {
    static std::filesystem::path root;
    return root;
  }
  void SetUp() override {
    rt::Anim::reset();
    // The backend takes its time from the animation clock, so sounds advance with the test's clock
    // and not in real time.
    rt::SoundRegistry::useBackend(std::make_unique<rt::SilentBackend>(rt::Anim::clock()));
    Sounds::setSounds(true);
    Sounds::setMusic(true);
  }
  void TearDown() override {
    rt::SoundRegistry::shared().removeAll();
    rt::Anim::tweens().completeAll();
    Sounds::setSounds(true);
    Sounds::setMusic(true);
  }
  static bool sounding(const std::string& key) { return rt::SoundRegistry::shared().isSounding(key); }
};

TEST_F(SoundsTest, HasSoundFollowsTheLoadedGroup) {
  struct Case {
    const char* group;
    bool happy;
    bool levelDown;
  } cases[] = {
      {"game", true, false}, {"level", false, true}, {"menu", false, false}, {"nothing", false, false}};
  for (const auto& c : cases) {
    // Without this the keys of the group loaded in the round before could still answer. An unknown
    // group such as "nothing" simply yields no sounds.
    Sounds::removeAllSounds();
    Sounds::load(c.group);
    EXPECT_EQ(Sounds::hasSound("happy"), c.happy) << c.group;
    EXPECT_EQ(Sounds::hasSound("level_down"), c.levelDown) << c.group;
  }
}

TEST_F(SoundsTest, SwitchesGateEffectsAndMusicSeparately) {
  Sounds::load("game");
  Sounds::playMusic("music1");
  Sounds::setSounds(false);
  Sounds::playSound("break");
  EXPECT_FALSE(sounding("break"));
  EXPECT_TRUE(sounding("music1"));
  Sounds::setSounds(true);
  Sounds::setMusic(false);
  // With music off the request is dropped before it can replace anything, so music1 goes on and
  // music2 never starts.
  Sounds::playMusic("music2");
  Sounds::playSound("break");
  EXPECT_FALSE(sounding("music2"));
  EXPECT_TRUE(sounding("break"));
  EXPECT_TRUE(sounding("music1"));  // turning music off stops nothing by itself
}

TEST_F(SoundsTest, StopEffectsKeepsLoopedMusic) {
  Sounds::load("game");
  Sounds::playMusic("music1");
  Sounds::playSound("break");
  Sounds::stopEffects();
  EXPECT_FALSE(sounding("break"));
  EXPECT_TRUE(sounding("music1"));
}

TEST_F(SoundsTest, RemoveAllEmptiesAtOnceSoTheNextScreenCanLoadTheSameKeys) {
  Sounds::load("menu");
  Sounds::playMusic("music");
  Sounds::removeAllSounds();
  EXPECT_FALSE(Sounds::hasSound("music"));
  // The menu and level groups share the key "music". No frame runs between removal and this load,
  // so the removal may not be deferred, or it could take the new sound away.
  Sounds::load("level");
  EXPECT_TRUE(Sounds::hasSound("music"));
  Sounds::playMusic("music");
  EXPECT_TRUE(sounding("music"));
}

}  // namespace
