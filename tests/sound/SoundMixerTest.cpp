// The mix that reaches the device: silencing a voice in any way ends it with a short fade, and
// the sum never clips, while what is not loud passes as it came.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/sound/PeakLimiter.hpp"
#include "platform/sound/SoundMixer.hpp"

namespace {

constexpr int RATE = 44100;
constexpr int CHANNELS = 2;

// A stereo sine of `frames` frames at `level` of full scale.
std::vector<std::int16_t> tone(double hz, double level, int frames) {
  std::vector<std::int16_t> out(static_cast<std::size_t>(frames * CHANNELS));
  for (int f = 0; f < frames; ++f)
    for (int c = 0; c < CHANNELS; ++c)
      out[static_cast<std::size_t>(f * CHANNELS + c)] =
          static_cast<std::int16_t>(std::lround(level * 32767 * std::sin(2 * M_PI * hz * f / RATE)));
  return out;
}

int largestStep(const std::vector<std::int16_t>& s) {
  int step = 0;
  for (std::size_t i = CHANNELS; i < s.size(); ++i) step = std::max(step, std::abs(s[i] - s[i - CHANNELS]));
  return step;
}

std::vector<std::int16_t> render(rt::SoundMixer& mixer, int frames) {
  std::vector<std::int16_t> out(static_cast<std::size_t>(frames * CHANNELS));
  mixer.render(out.data(), frames);
  return out;
}

struct Silencing {
  const char* what;
  std::function<void(rt::SoundMixer&, int)> act;
  bool freesVoice;
};

// A voice at half of full scale is silenced mid-buffer in each of the ways the game does it:
// the output never steps further than the tone itself does, and is silent a fade later.
TEST(SoundMixer, EverySilencingEndsInAShortFade) {
  const std::vector<Silencing> cases = {
      {"pause", [](rt::SoundMixer& m, int v) { m.pause(v); }, false},
      {"halt", [](rt::SoundMixer& m, int v) { m.halt(v); }, true},
      {"volume to 0", [](rt::SoundMixer& m, int v) { m.setVolume(v, 0); }, false},
      {"volume to 0, then halt",
       [](rt::SoundMixer& m, int v) {
         m.setVolume(v, 0);
         m.halt(v);
       },
       true},
  };
  const std::vector<std::int16_t> sound = tone(440, 0.5, RATE);
  const int toneStep = largestStep(sound);
  for (const Silencing& c : cases) {
    rt::SoundMixer mixer(RATE, CHANNELS);
    const int voice = mixer.startDecoded(sound.data(), RATE, 5, 1);
    std::vector<std::int16_t> heard = render(mixer, 1000);
    c.act(mixer, voice);
    const std::vector<std::int16_t> after = render(mixer, 2000);
    heard.insert(heard.end(), after.begin(), after.end());
    EXPECT_LE(largestStep(heard), toneStep + 2) << c.what;
    const int fadeFrames = mixer.rampFrames() + rt::PeakLimiter::LOOKAHEAD_FRAMES;
    EXPECT_LE(mixer.rampFrames(), RATE / 100) << "at most 10 ms";
    EXPECT_GE(mixer.rampFrames(), RATE / 200) << "at least 5 ms";
    const std::vector<std::int16_t> tail(after.begin() + fadeFrames * CHANNELS, after.end());
    EXPECT_EQ(*std::max_element(tail.begin(), tail.end()), 0) << c.what << ": silent after the fade";
    EXPECT_GT(std::abs(after[static_cast<std::size_t>(CHANNELS * rt::PeakLimiter::LOOKAHEAD_FRAMES / 2)]),
              1000)
        << c.what << ": not silenced in one sample";
    EXPECT_EQ(mixer.isPlaying(voice), !c.freesVoice) << c.what;
  }
}

TEST(SoundMixer, ResumedVoiceFadesIn) {
  const std::vector<std::int16_t> sound = tone(440, 0.5, RATE);
  rt::SoundMixer mixer(RATE, CHANNELS);
  const int voice = mixer.startDecoded(sound.data(), RATE, 0, 1);
  render(mixer, 1000);
  mixer.pause(voice);
  const std::vector<std::int16_t> paused = render(mixer, 2000);
  EXPECT_TRUE(mixer.isPlaying(voice));
  mixer.resume(voice);
  const std::vector<std::int16_t> resumed = render(mixer, 2000);
  EXPECT_LE(largestStep(resumed), largestStep(sound) + 2) << "fades in";
  EXPECT_GT(*std::max_element(resumed.begin(), resumed.end()), 16000) << "at its volume again";
  EXPECT_EQ(*std::max_element(paused.begin() + 2 * mixer.rampFrames() * CHANNELS, paused.end()), 0);
}

TEST(SoundMixer, VoiceThatRunsToItsEndStopsByItself) {
  const std::vector<std::int16_t> sound = tone(440, 0.5, 500);
  rt::SoundMixer mixer(RATE, CHANNELS);
  const int voice = mixer.startDecoded(sound.data(), 500, 2, 1);
  render(mixer, 1400);
  EXPECT_TRUE(mixer.isPlaying(voice)) << "three runs of 500 frames";
  render(mixer, 200);
  EXPECT_FALSE(mixer.isPlaying(voice));
  EXPECT_FALSE(mixer.sounding());
}

// Sums the limiter meets: each comes out under its ceiling, without clipping and without a
// gain that jumps; what stays under the ceiling comes out sample for sample, only later.
struct Loud {
  const char* what;
  double level;  // of the sum's peak, full scale 1
  int frames;    // of the loud stretch, in the middle of a quiet one
};

TEST(PeakLimiter, NothingComesOutOverTheCeilingAndQuietPassesAsItCame) {
  const std::vector<Loud> cases = {
      {"quiet", 0.5, 20000},
      {"at the ceiling", rt::PeakLimiter::CEILING, 20000},
      {"one frame twice full scale", 2.0, 1},
      {"two musics crossfading", 1.8, 20000},
      {"an effect over music", 1.4, 3000},
  };
  for (const Loud& c : cases) {
    const int frames = 100000, from = 20000;
    std::vector<float> in(static_cast<std::size_t>(frames * CHANNELS));
    for (int f = 0; f < frames; ++f) {
      const double level = f >= from && f < from + c.frames ? c.level : 0.3;
      for (int ch = 0; ch < CHANNELS; ++ch)
        in[static_cast<std::size_t>(f * CHANNELS + ch)] =
            static_cast<float>(std::round(level * std::sin(2 * M_PI * 300 * f / RATE) * 32768) / 32768);
    }
    rt::PeakLimiter limiter(RATE, CHANNELS);
    std::vector<std::int16_t> out(in.size());
    for (int f = 0; f < frames; f += 1024)
      limiter.process(in.data() + f * CHANNELS, std::min(1024, frames - f), out.data() + f * CHANNELS);
    const int ceiling = static_cast<int>(std::ceil(rt::PeakLimiter::CEILING * 32768));
    int peak = 0;
    for (std::int16_t s : out) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_LE(peak, ceiling) << c.what;
    // No step beyond the sum's own, but for the gain's glide: at most 1/LOOKAHEAD_FRAMES of
    // full scale a frame.
    double sumStep = 0;
    for (std::size_t i = CHANNELS; i < in.size(); ++i)
      sumStep = std::max(sumStep, std::fabs(static_cast<double>(in[i] - in[i - CHANNELS])) * 32768);
    EXPECT_LE(largestStep(out), sumStep + 32768.0 / rt::PeakLimiter::LOOKAHEAD_FRAMES) << c.what;
    // Until the look-ahead sees the loud stretch, and once the gain is back (0.7 s after it),
    // the sound passes as it came.
    const int delay = rt::PeakLimiter::LOOKAHEAD_FRAMES - 1;
    const bool loud = c.level > rt::PeakLimiter::CEILING;
    const int ahead = loud ? from - rt::PeakLimiter::LOOKAHEAD_FRAMES : from;
    const int back = loud ? from + c.frames + RATE * 7 / 10 : from;
    bool same = true;
    for (int f = 0; f + delay < frames; ++f)
      for (int ch = 0; ch < CHANNELS && (f < ahead || f >= back); ++ch)
        same = same && out[static_cast<std::size_t>((f + delay) * CHANNELS + ch)] ==
                           std::lround(in[static_cast<std::size_t>(f * CHANNELS + ch)] * 32768);
    EXPECT_TRUE(same) << c.what;
  }
}

}  // namespace
