#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Mastering.hpp"

namespace {

using fpaudio::AudioBuffer;
using fpaudio::Mastering;

constexpr double kTwoPi = 6.283185307179586;
constexpr int kRate = 8000;

AudioBuffer stereo(double seconds) {
  AudioBuffer a;
  a.rate = kRate;
  a.channels = 2;
  a.samples.assign(static_cast<std::size_t>(seconds * kRate) * 2, 0.0f);
  return a;
}

// A decaying note from `start`, the same on both channels, a little louder on the left.
void addNote(AudioBuffer& a, double start, double seconds, double hz, double amp) {
  const std::size_t i0 = static_cast<std::size_t>(start * kRate);
  for (std::size_t i = 0; i < static_cast<std::size_t>(seconds * kRate) && i0 + i < a.frames(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const float v = static_cast<float>(amp * std::exp(-3 * t) * std::sin(kTwoPi * hz * t));
    a.samples[2 * (i0 + i)] += v;
    a.samples[2 * (i0 + i) + 1] += 0.8f * v;
  }
}

TEST(MasteringLoop, FoldsTheTailOntoTheStartAndKeepsEverythingElse) {
  // A one-second loop whose last note rings 0.6 s past its end.
  AudioBuffer a = stereo(1.6);
  addNote(a, 0.0, 0.5, 440, 0.5);
  addNote(a, 0.8, 0.8, 660, 0.5);
  std::vector<float> expected(a.samples.begin(), a.samples.begin() + 2 * kRate);
  for (std::size_t i = 2 * kRate; i < a.samples.size(); ++i) expected[i - 2 * kRate] += a.samples[i];

  Mastering::loop(a, 1.0);
  ASSERT_EQ(a.frames(), static_cast<std::size_t>(kRate));
  EXPECT_EQ(a.samples.front(), 0.0f);
  EXPECT_EQ(a.samples.back(), 0.0f);

  // The result is the folded loop turned by at most 50 ms: find the turn and compare away
  // from the 2 ms eases at the ends.
  const std::size_t n = kRate;
  int turnFound = -1;
  for (std::size_t back = 0; back <= n / 20 && turnFound < 0; ++back) {
    bool same = true;
    for (std::size_t j = 100; j < n - 100 && same; ++j) {
      const std::size_t k = (j + n - back) % n;
      same = std::fabs(a.samples[2 * j] - expected[2 * k]) < 1e-5f &&
             std::fabs(a.samples[2 * j + 1] - expected[2 * k + 1]) < 1e-5f;
    }
    if (same) turnFound = static_cast<int>(back);
  }
  EXPECT_GE(turnFound, 0) << "not the folded loop turned by up to 50 ms";
}

TEST(MasteringLevel, ReachesTheRmsAndHoldsThePeaksUnderTheCeiling) {
  struct Case {
    const char* name;
    bool spiky;
    bool circular;
  };
  const Case cases[] = {{"steady", false, false}, {"spiky", true, false}, {"spiky loop", true, true}};
  for (const Case& c : cases) {
    AudioBuffer a = stereo(2.0);
    addNote(a, 0.0, 2.0, 220, 0.05);
    for (std::size_t i = 0; i < a.frames(); ++i)
      a.samples[2 * i] += 0.02f * std::sin(kTwoPi * 300 * i / kRate);
    if (c.spiky)
      for (double t : {0.0, 0.5, 1.2, 1.999}) addNote(a, t, 0.05, 1000, 0.2);
    Mastering::level(a, -12.0, -1.0, c.circular);
    EXPECT_NEAR(Mastering::rmsDb(a), -12.0, 0.5) << c.name;
    EXPECT_LE(Mastering::peakDb(a), -1.0 + 1e-3) << c.name;
  }
}

TEST(MasteringLevel, ALoopedPeakAtTheStartAlsoLowersTheEnd) {
  // Joined end to start, the frames just before the seam lie within reach of a spike at frame
  // 0: a looped limiter must already be turning the gain down there, a one-shot one not.
  for (bool circular : {false, true}) {
    AudioBuffer a = stereo(1.0);
    for (std::size_t i = 0; i < a.frames(); ++i) a.samples[2 * i] = a.samples[2 * i + 1] = 0.1f;
    a.samples[0] = a.samples[1] = 1.0f;
    Mastering::level(a, -20.0, -1.0, circular);
    const float middle = a.samples[a.samples.size() / 2], last = a.samples[a.samples.size() - 2];
    if (circular)
      EXPECT_LT(last, middle * 0.999f);
    else
      EXPECT_NEAR(last, middle, middle * 1e-4f);
  }
}

TEST(MasteringRingOut, TrimsTheSilenceAndEndsOnZero) {
  AudioBuffer a = stereo(3.0);
  addNote(a, 0.0, 1.0, 440, 0.5);
  Mastering::ringOut(a);
  EXPECT_LT(a.seconds(), 1.01);
  EXPECT_GT(a.seconds(), 0.5);
  EXPECT_EQ(a.samples.back(), 0.0f);
  EXPECT_EQ(a.samples.front(), 0.0f);
}

}  // namespace
