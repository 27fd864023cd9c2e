// Every sound of every screen's group is built, decodes, lasts as long as its kind should, is
// neither silent nor clipped, and the music loops close without a click.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "common/AudioDriver.hpp"
#include "common/GameAssets.hpp"
#include "platform/sound/MixerBackend.hpp"

namespace {

enum class Kind { Effect, Tick, Loop, GameLoop, Jingle };

struct Entry {
  const char* group;
  const char* key;
  const char* asset;
  Kind kind;
};

// The game's sound table: group, key, the asset behind it, and what kind of sound it is.
const Entry kTable[] = {
    {"menu", "btn_down", "ButtonDownSound", Kind::Effect},
    {"menu", "btn_over", "ButtonOverSound", Kind::Effect},
    {"menu", "music", "MenuMusic", Kind::Loop},
    {"end", "music", "EndMusic", Kind::Loop},
    {"level", "btn_down", "ButtonDownSound", Kind::Effect},
    {"level", "btn_over", "ButtonOverSound", Kind::Effect},
    {"level", "level_down", "LevelDownSound", Kind::Effect},
    {"level", "level_over", "LevelOverSound", Kind::Effect},
    {"level", "level_error", "LevelErrorSound", Kind::Effect},
    {"level", "music", "MapMusic", Kind::Loop},
    {"game", "shot", "ShotSound", Kind::Effect},
    {"game", "bonus", "BonusSound", Kind::Effect},
    {"game", "bonus.use", "BonusUseSound", Kind::Effect},
    {"game", "freeze1", "Freeze1Sound", Kind::Effect},
    {"game", "freeze2", "Freeze2Sound", Kind::Effect},
    {"game", "wind", "WindSound", Kind::Effect},
    {"game", "thaw", "ThawSound", Kind::Effect},
    {"game", "break", "BreakSound", Kind::Effect},
    {"game", "rope", "RopeSound", Kind::Effect},
    {"game", "empty", "EmptySound", Kind::Effect},
    {"game", "belowline", "BelowLineSound", Kind::Effect},
    {"game", "wall.hit", "WallHitSound", Kind::Effect},
    {"game", "wall.glue", "WallGlueSound", Kind::Effect},
    {"game", "ball.hit", "BallHitSound", Kind::Effect},
    {"game", "combo", "ComboSound", Kind::Effect},
    {"game", "t.fall", "TemperatureFallSound", Kind::Effect},
    {"game", "t.rise", "TemperatureRiseSound", Kind::Effect},
    {"game", "hot", "HotSound", Kind::Effect},
    {"game", "cold", "ColdSound", Kind::Effect},
    {"game", "danger", "DangerSound", Kind::Effect},
    {"game", "happy", "HappySound", Kind::Effect},
    {"game", "btn_down", "ButtonDownSound", Kind::Effect},
    {"game", "btn_over", "ButtonOverSound", Kind::Effect},
    {"game", "tick", "TickSound", Kind::Tick},
    {"game", "gold", "GoldSound", Kind::Effect},
    {"game", "silver", "SilverSound", Kind::Effect},
    {"game", "defeat", "DefeatSound", Kind::Jingle},
    {"game", "victory", "VictorySound", Kind::Jingle},
    {"game", "music1", "GameMusic1", Kind::GameLoop},
    {"game", "music2", "GameMusic2", Kind::GameLoop},
};

void PrintTo(const Entry& e, std::ostream* os) { *os << e.group << "/" << e.key << " -> " << e.asset; }

// What each kind must measure up to: length in seconds, peak and RMS in dBFS.
struct Limits {
  double minSeconds, maxSeconds;
  double minPeakDb, maxPeakDb;
  double minRmsDb, maxRmsDb;
};

Limits limitsOf(Kind kind) {
  switch (kind) {
    case Kind::Effect:
      return {0.03, 2.5, -6.0, -2.5, -40.0, -6.0};
    case Kind::Tick:  // the count-up may play it 40 times in 1.6 s, and a sounding key is not restarted
      return {0.005, 0.04, -6.0, -2.5, -40.0, -6.0};
    case Kind::Loop:
      return {20.0, 120.0, -6.0, -0.5, -14.0, -10.0};
    case Kind::GameLoop:
      return {40.0, 90.0, -6.0, -0.5, -14.0, -10.0};
    case Kind::Jingle:
      return {1.0, 8.0, -6.0, -0.5, -18.0, -10.0};  // RMS over the whole piece, its ringing end too
  }
  return {};
}

bool isLoop(Kind k) { return k == Kind::Loop || k == Kind::GameLoop; }

// The sound's file among the game's assets; the game finds it under the asset folders.
std::string soundFile(const Entry& e) { return std::string("sounds/") + e.asset + ".wav"; }

// A WAVE file read by hand: only 16-bit PCM is what the game ships.
struct Pcm {
  int rate = 0;
  int channels = 0;
  int bits = 0;
  int format = 0;
  std::vector<std::int16_t> samples;
  double seconds() const { return static_cast<double>(samples.size()) / (channels * rate); }
};

std::uint32_t le32(const unsigned char* p) {
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

bool readPcm(const std::string& path, Pcm& out, std::string& why) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return why = "missing", false;
  std::vector<unsigned char> d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (d.size() < 44 || std::memcmp(d.data(), "RIFF", 4) || std::memcmp(d.data() + 8, "WAVE", 4))
    return why = "not RIFF WAVE", false;
  if (le32(d.data() + 4) + 8 != d.size()) return why = "RIFF size does not match the file", false;
  bool haveData = false;
  for (std::size_t pos = 12; pos + 8 <= d.size();) {
    const std::size_t size = le32(d.data() + pos + 4);
    if (pos + 8 + size > d.size()) return why = "chunk runs past the end", false;
    const unsigned char* body = d.data() + pos + 8;
    if (!std::memcmp(d.data() + pos, "fmt ", 4)) {
      out.format = body[0] | body[1] << 8;
      out.channels = body[2] | body[3] << 8;
      out.rate = static_cast<int>(le32(body + 4));
      out.bits = body[14] | body[15] << 8;
    } else if (!std::memcmp(d.data() + pos, "data", 4)) {
      out.samples.resize(size / 2);
      for (std::size_t i = 0; i < out.samples.size(); ++i)
        out.samples[i] = static_cast<std::int16_t>(body[2 * i] | body[2 * i + 1] << 8);
      haveData = true;
    }
    pos += 8 + size + (size & 1);
  }
  if (!haveData || out.channels == 0) return why = "no fmt or data chunk", false;
  return true;
}

double db(double v) { return v > 0 ? 20.0 * std::log10(v) : -200.0; }

double rmsDb(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to) {
  double sum = 0;
  for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
  return db(std::sqrt(sum / static_cast<double>(std::max<std::size_t>(1, to - from))) / 32768.0);
}

class SoundAssets : public ::testing::TestWithParam<Entry> {};

TEST_P(SoundAssets, DecodesAndMeasuresUpToItsKind) {
  const Entry& e = GetParam();
  const auto path = rt::AssetLocator::find(soundFile(e));
  ASSERT_TRUE(path) << gameassets::missing(soundFile(e));
  Pcm pcm;
  std::string why;
  ASSERT_TRUE(readPcm(*path, pcm, why)) << *path << ": " << why;
  EXPECT_EQ(pcm.format, 1) << "16-bit PCM expected";
  EXPECT_EQ(pcm.bits, 16);
  EXPECT_TRUE(pcm.rate == 44100 || pcm.rate == 22050) << pcm.rate;
  EXPECT_TRUE(pcm.channels == 1 || pcm.channels == 2) << pcm.channels;
  ASSERT_FALSE(pcm.samples.empty());

  const Limits lim = limitsOf(e.kind);
  EXPECT_GE(pcm.seconds(), lim.minSeconds);
  EXPECT_LE(pcm.seconds(), lim.maxSeconds);

  int peak = 0;
  std::size_t fullScale = 0;
  for (std::int16_t v : pcm.samples) {
    peak = std::max(peak, std::abs(static_cast<int>(v)));
    if (v >= 32767 || v <= -32767) ++fullScale;
  }
  EXPECT_EQ(fullScale, 0u) << "clipped samples";
  EXPECT_GE(db(peak / 32768.0), lim.minPeakDb);
  EXPECT_LE(db(peak / 32768.0), lim.maxPeakDb);
  const double rms = rmsDb(pcm.samples, 0, pcm.samples.size());
  EXPECT_GE(rms, lim.minRmsDb) << "too quiet";
  EXPECT_LE(rms, lim.maxRmsDb) << "too loud";

  // Every sound starts and ends on silence, so it never clicks in or out.
  const std::size_t ch = static_cast<std::size_t>(pcm.channels);
  for (std::size_t c = 0; c < ch; ++c) {
    EXPECT_LE(std::abs(pcm.samples[c]), 330) << "first sample, channel " << c;
    EXPECT_LE(std::abs(pcm.samples[pcm.samples.size() - ch + c]), 330) << "last sample, channel " << c;
  }
}

// The sounds that loop: the music.
class SoundLoops : public ::testing::TestWithParam<Entry> {};

std::vector<Entry> loops() {
  std::vector<Entry> out;
  for (const Entry& e : kTable)
    if (isLoop(e.kind)) out.push_back(e);
  return out;
}

TEST_P(SoundLoops, CloseWithoutAGap) {
  const Entry& e = GetParam();
  const auto path = rt::AssetLocator::find(soundFile(e));
  ASSERT_TRUE(path) << gameassets::missing(soundFile(e));
  Pcm pcm;
  std::string why;
  ASSERT_TRUE(readPcm(*path, pcm, why)) << *path << ": " << why;
  const std::size_t ch = static_cast<std::size_t>(pcm.channels);
  const std::size_t n = pcm.samples.size();
  const auto ms = [&](double m) { return static_cast<std::size_t>(m * 0.001 * pcm.rate) * ch; };
  // The music rings on right up to the seam: a loop whose end has died away leaves a hole.
  EXPECT_GT(rmsDb(pcm.samples, n - ms(200), n), -45.0) << "the end is silent";
  // Across the seam (the last 10 ms joined to the first 10 ms) the level holds up against the
  // 50 ms on either side of it.
  std::vector<std::int16_t> seam(pcm.samples.end() - static_cast<std::ptrdiff_t>(ms(10)), pcm.samples.end());
  seam.insert(seam.end(), pcm.samples.begin(), pcm.samples.begin() + static_cast<std::ptrdiff_t>(ms(10)));
  const double before = rmsDb(pcm.samples, n - ms(60), n - ms(10));
  const double after = rmsDb(pcm.samples, ms(10), ms(60));
  EXPECT_GT(rmsDb(seam, 0, seam.size()), std::min(before, after) - 6.0) << "a dip at the seam";
}

TEST(SoundTable, EveryBuiltSoundBelongsToTheTable) {
  std::set<std::string> assets;
  for (const Entry& e : kTable) assets.insert(e.asset);
  EXPECT_EQ(assets.size(), 36u);
  // A sound keeps one kind wherever it is used.
  for (const Entry& a : kTable)
    for (const Entry& b : kTable)
      if (std::string(a.asset) == b.asset) {
        EXPECT_EQ(a.kind, b.kind) << a.asset;
      }
}

// The game's own decoder, SDL_mixer, takes every file and converts it to the mixer's format.
// Nothing is heard: SDL's silent dummy driver, unless SDL_AUDIODRIVER names another.
TEST(SoundTable, TheMixerLoadsEverySound) {
  ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
  ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024), 0)
      << "the mixer does not open on the audio driver " << audioDriver() << ": " << Mix_GetError();
  int rate = 0, channels = 0;
  Uint16 format = 0;
  ASSERT_NE(Mix_QuerySpec(&rate, &format, &channels), 0);
  std::set<std::string> done;
  for (const Entry& e : kTable) {
    if (!done.insert(e.asset).second) continue;
    const auto path = rt::AssetLocator::find(soundFile(e));
    if (!path) {
      ADD_FAILURE() << gameassets::missing(soundFile(e));
      continue;
    }
    Mix_Chunk* chunk = Mix_LoadWAV(path->c_str());
    EXPECT_NE(chunk, nullptr) << e.asset << ": " << Mix_GetError();
    if (!chunk) continue;
    const double seconds = static_cast<double>(chunk->alen) / (rate * channels * 2);
    const Limits lim = limitsOf(e.kind);
    EXPECT_GE(seconds, lim.minSeconds * 0.99) << e.asset;
    EXPECT_LE(seconds, lim.maxSeconds * 1.01) << e.asset;
    Mix_FreeChunk(chunk);
  }
  Mix_CloseAudio();
  SDL_Quit();
}

// The game's mixer plays the music loops streamed from their files, and keeps the effects and
// jingles decoded, ready to sound at once.
TEST(SoundTable, MusicIsStreamedAndEffectsAreDecoded) {
  rt::MixerBackend mixer;
  ASSERT_TRUE(mixer.isOpen()) << "the mixer does not open on the audio driver " << audioDriver();
  std::set<std::string> done;
  for (const Entry& e : kTable) {
    if (!done.insert(e.asset).second) continue;
    const auto path = rt::AssetLocator::find(soundFile(e));
    ASSERT_TRUE(path) << gameassets::missing(soundFile(e));
    const rt::SampleId sample = mixer.load(*path);
    ASSERT_NE(sample, 0) << *path;
    EXPECT_EQ(mixer.isStreamed(sample), e.kind == Kind::Loop || e.kind == Kind::GameLoop) << e.asset;
  }
}

std::string keyName(const ::testing::TestParamInfo<Entry>& info) {
  std::string name = std::string(info.param.group) + "_" + info.param.key;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(EveryKey, SoundAssets, ::testing::ValuesIn(kTable), keyName);
INSTANTIATE_TEST_SUITE_P(EveryLoop, SoundLoops, ::testing::ValuesIn(loops()), keyName);

}  // namespace
