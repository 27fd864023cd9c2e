/*
 * Drives a sound registry on simulated time and checks which keys sound, where their channels
 * stand and what is released. One clock feeds both the tweens and the backend, so nothing moves
 * until a test advances it, either directly or frame by frame through run(). Tests act through the
 * registry by key and then look at the backend by channel id, which shows whether a sound was
 * restarted, paused or let go.
 */
#include <gtest/gtest.h>

#include "platform/sound/SilentBackend.hpp"
#include "platform/sound/SoundRegistry.hpp"
#include "sound/WavFixture.hpp"

namespace {

struct RegistryFixture : ::testing::Test {
  // Declaration order matters: the tweens and the backend are built on the clock, and the registry
  // on both of them. Destruction runs in reverse, so the registry goes before what it refers to.
  rt::Clock clock;
  rt::Tweens tweens{clock};
  rt::SilentBackend backend{clock};
  rt::SoundRegistry registry{backend, tweens};
  std::string tick = writeSilentWav("tick.wav", 200);
  std::string music = writeSilentWav("music.wav", 1000);
  std::string other = writeSilentWav("other.wav", 500);

  // Steps the time in frames and shortens the last one to land exactly on ms: run(50) advances 20,
  // 20 and 10. The 1e-9 keeps a rounding remainder from adding a tiny extra frame. The clock moves
  // first, so both updates see the new time.
  void run(double ms, double frame = 20) {
    for (double t = 0; t < ms - 1e-9; t += frame) {
      clock.advance(std::min(frame, ms - t));
      tweens.update();
      registry.update();
    }
  }
  // The channel a sounding key plays on, found through the backend's only channel with it.
  rt::ChannelId onlyChannel() const {
    // Gives the lowest playing id from 1 to 99, which is the wanted channel only while a single
    // one plays.
    for (rt::ChannelId c = 1; c < 100; ++c)
      if (backend.isPlaying(c)) return c;
    return -1;
  }
  const rt::SoundInfo* info(const std::vector<rt::SoundInfo>& all, const std::string& key) {
    // The result points into the caller's vector and lasts no longer than it; null means the key
    // is not listed.
    for (const auto& i : all)
      if (i.key == key) return &i;
    return nullptr;
  }
};

TEST_F(RegistryFixture, KeyKeepsItsFirstRegistration) {
  EXPECT_TRUE(registry.add("music", music));
  EXPECT_FALSE(registry.add("music", tick));
  registry.play("music");
  run(500);
  EXPECT_TRUE(registry.isSounding("music")) << "still the 1 s sound, not the 0.2 s one";
  EXPECT_TRUE(registry.has("music"));
  EXPECT_FALSE(registry.has("tick"));
}

TEST_F(RegistryFixture, RequestForASoundingKeyIsIgnoredVolumeIncluded) {
  registry.add("tick", tick);
  registry.play("tick", 1);
  run(100);
  // Taken before the second play(), so the checks below look at the channel of the first one.
  const rt::ChannelId ch = onlyChannel();
  registry.play("tick", 0.3);
  EXPECT_DOUBLE_EQ(backend.volume(ch), 1);
  EXPECT_NEAR(backend.position(ch), 100, 1e-9) << "not started again";
  EXPECT_EQ(backend.channelCount(), 1u);
}

TEST_F(RegistryFixture, StopKeepsThePositionAndPlayGoesOnFromIt) {
  registry.add("music", music);
  registry.play("music", 1, rt::SoundRegistry::FOREVER);
  run(300);
  const rt::ChannelId ch = onlyChannel();
  registry.stop("music");
  EXPECT_FALSE(registry.isSounding("music"));
  run(2000);
  EXPECT_NEAR(backend.position(ch), 300, 1e-9);
  registry.play("music", 1, rt::SoundRegistry::FOREVER);
  run(100);
  EXPECT_TRUE(registry.isSounding("music"));
  // 300 ms before the stop plus 100 ms after it, on the same id: stop() pauses the channel and
  // does not give it back.
  EXPECT_NEAR(backend.position(ch), 400, 1e-9);
  registry.stop("nothing");  // an unregistered key: nothing
  registry.play("nothing");
}

TEST_F(RegistryFixture, SoundThatRunsToItsEndStopsAndPlaysAgainFromItsStart) {
  registry.add("tick", tick);
  registry.play("tick");
  run(180);
  EXPECT_TRUE(registry.isSounding("tick"));
  run(40);
  EXPECT_FALSE(registry.isSounding("tick"));
  // Unlike a stopped sound, one that passed its 200 ms end (180 + 40) gives its channel back,
  // which is why the next play() counts from 0.
  EXPECT_EQ(backend.channelCount(), 0u);
  registry.play("tick");
  run(20);
  EXPECT_NEAR(backend.position(onlyChannel()), 20, 1e-9);
}

TEST_F(RegistryFixture, EndedSoundIsNoticedWithoutAFrameUpdate) {
  registry.add("tick", tick);
  registry.play("tick");
  clock.advance(250);  // no update() in between
  // No registry.update() has seen the end, so isSounding() and the play() after it cannot rely on
  // one having run.
  EXPECT_FALSE(registry.isSounding("tick"));
  registry.play("tick");
  EXPECT_TRUE(registry.isSounding("tick"));
  EXPECT_NEAR(backend.position(onlyChannel()), 0, 1e-9);
}

// What the game's switchboard does to stop the effects: every sounding key asked for at most
// one repeat is stopped, looped music plays on.
TEST_F(RegistryFixture, ListShowsSoundingAndRepeatsSoStoppingEffectsKeepsMusic) {
  registry.add("music1", music);
  registry.add("break", other);
  registry.add("tick", tick);
  registry.play("music1", 1, rt::SoundRegistry::FOREVER);
  registry.play("break", 0.6);
  run(20);
  const auto all = registry.list();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_TRUE(info(all, "break")->sounding);
  EXPECT_EQ(info(all, "break")->repeats, 0);
  EXPECT_EQ(info(all, "music1")->repeats, rt::SoundRegistry::FOREVER);
  EXPECT_FALSE(info(all, "tick")->sounding);
  // The list is a local copy, so stopping keys inside the loop does not disturb it. The condition
  // spares the music because FOREVER is greater than 1.
  for (const auto& s : all)
    if (s.sounding && s.repeats <= 1) registry.stop(s.key);
  EXPECT_FALSE(registry.isSounding("break"));
  EXPECT_TRUE(registry.isSounding("music1"));
}

TEST_F(RegistryFixture, RemoveAllEmptiesAtOnceWhileTheOldSoundsFade) {
  registry.add("music", music);
  registry.add("tick", tick);
  registry.add("btn_down", tick);
  registry.play("music", 1, rt::SoundRegistry::FOREVER);
  registry.play("btn_down");
  registry.stop("btn_down");  // paused: released at once
  run(100);
  const rt::ChannelId old = onlyChannel();
  registry.removeAll();
  EXPECT_TRUE(registry.list().empty());
  EXPECT_EQ(registry.fadingCount(), 1u);
  EXPECT_EQ(backend.channelCount(), 1u) << "the paused one is gone, the sounding one fades";
  // The next screen registers its music under the same key and starts it while the old fades.
  EXPECT_TRUE(registry.add("music", other));
  registry.play("music", 1, rt::SoundRegistry::FOREVER);
  run(200);
  // Half of the fade: the volume falls from 1 to 0.5 in 200 ms, and 200 ms later the old channel
  // is gone. The new sound under the same key has its own channel and is not touched by the fade.
  EXPECT_NEAR(backend.volume(old), 0.5, 1e-9);
  EXPECT_EQ(backend.channelCount(), 2u);
  EXPECT_TRUE(registry.isSounding("music"));
  run(200);
  EXPECT_EQ(registry.fadingCount(), 0u);
  EXPECT_FALSE(backend.isPlaying(old));
  EXPECT_EQ(backend.channelCount(), 1u);
  EXPECT_EQ(backend.sampleCount(), 1u) << "released sounds free their samples";
}

TEST_F(RegistryFixture, CompletingAllTweensEndsTheFadeAtOnce) {
  registry.add("music", music);
  registry.play("music", 1, rt::SoundRegistry::FOREVER);
  run(20);
  registry.removeAll();
  // Finishes the fade without any time passing, so the release of the channel must hang on the
  // tween's completion and not on a later update().
  tweens.completeAll();
  EXPECT_EQ(registry.fadingCount(), 0u);
  EXPECT_EQ(backend.channelCount(), 0u);
}

TEST_F(RegistryFixture, MasterVolumeScalesEveryChannelWithoutRestarting) {
  registry.add("music", music);
  registry.play("music", 0.5, rt::SoundRegistry::FOREVER);
  run(100);
  const rt::ChannelId ch = onlyChannel();
  registry.setMasterVolume(0);
  EXPECT_DOUBLE_EQ(backend.volume(ch), 0);
  run(100);
  registry.setMasterVolume(1);
  // The sound's own 0.5 survives a master volume of 0, because the channel gets the product of the
  // two. The position shows that a muted channel runs on: 100 + 100 ms.
  EXPECT_DOUBLE_EQ(backend.volume(ch), 0.5);
  EXPECT_NEAR(backend.position(ch), 200, 1e-9);
  registry.add("tick", tick);
  registry.setMasterVolume(0.5);
  registry.play("tick", 0.8);
  // 0.8 × 0.5 = 0.4. Two channels play here, and onlyChannel() gives the lower id; if that is the
  // music's, the tick is expected on the next id.
  EXPECT_DOUBLE_EQ(backend.volume(onlyChannel() == ch ? ch + 1 : onlyChannel()), 0.4);
}

TEST_F(RegistryFixture, MissingFileIsReportedOnceAndStaysSilent) {
  ::testing::internal::CaptureStderr();
  EXPECT_TRUE(registry.add("shot", "/nonexistent/shot.wav"));
  // Empties the registry so that the second add() is a real registration and not a refused
  // duplicate; the file must still not be reported again.
  registry.removeAll();
  registry.add("shot", "/nonexistent/shot.wav");
  const std::string err = ::testing::internal::GetCapturedStderr();
  registry.play("shot");
  EXPECT_TRUE(registry.has("shot"));
  EXPECT_FALSE(registry.isSounding("shot"));
  EXPECT_EQ(backend.channelCount(), 0u);
  EXPECT_NE(err.find("shot.wav"), std::string::npos);
  // First and last occurrence being the same means exactly one; the check before it rules out that
  // both are npos.
  EXPECT_EQ(err.find("shot.wav"), err.rfind("shot.wav")) << err;
}

TEST_F(RegistryFixture, DestroyingTheRegistryMidFadeLeavesTheTweenHarmless) {
  // A registry of its own, so that it can be destroyed while the backend and the tweens live on
  // with its fade still under way.
  auto own = std::make_unique<rt::SoundRegistry>(backend, tweens);
  own->add("music", music);
  own->play("music", 1, rt::SoundRegistry::FOREVER);
  own->removeAll();
  own.reset();
  // Moves the tween on after its registry is gone: a callback still reaching into the registry
  // would touch freed memory here.
  run(1000);
  tweens.completeAll();
  EXPECT_EQ(backend.channelCount(), 0u);
}

TEST(SilentBackend, ReadsWavLengths) {
  EXPECT_NEAR(rt::SilentBackend::wavLength(writeSilentWav("len.wav", 750)), 750, 1e-9);
  EXPECT_EQ(rt::SilentBackend::wavLength("/nonexistent.wav"), 0);
}

}  // namespace
