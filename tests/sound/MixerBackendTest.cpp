#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/sound/MixerBackend.hpp"
#include "sound/WavFixture.hpp"

namespace {

// Runs on SDL's silent dummy audio driver, unless SDL_AUDIODRIVER names another: channels
// start, pause, resume and halt.
TEST(MixerBackend, ChannelsStartPauseAndHalt) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);
  rt::MixerBackend mixer;
  ASSERT_TRUE(mixer.isOpen()) << "the mixer does not open on the audio driver "
                              << std::getenv("SDL_AUDIODRIVER");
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
  mixer.unload(s);
  EXPECT_FALSE(mixer.isPlaying(b));
}

}  // namespace
