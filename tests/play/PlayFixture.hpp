#pragma once
// Shared pieces of the play screen's tests: the game's clip library loaded once, a stage with a
// virtual clock that frames advance, and the sound registry over the silent backend so that tests
// can ask what is sounding.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "core/Sounds.hpp"
#include "platform/anim/Anim.hpp"
#include "platform/display/Stage.hpp"
#include "platform/library/ClipLibrary.hpp"
#include "platform/sound/SilentBackend.hpp"
#include "platform/sound/SoundRegistry.hpp"

namespace playtest {

inline std::filesystem::path envPath(const char* name, const char* fallback) {
  const char* value = std::getenv(name);
  return value ? std::filesystem::path(value) : std::filesystem::path(fallback);
}

// The art of the game, read once for the whole test program.
inline rt::ClipLibrary& library() {
  static rt::ClipLibrary* lib = [] {
    auto* l = new rt::ClipLibrary();
    auto loaded = l->loadFolders({envPath("FROSTPOP_ASSETS", "assets") / "clips"});
    EXPECT_TRUE(loaded.ok()) << loaded.message();
    return l;
  }();
  return *lib;
}

inline std::shared_ptr<rt::MovieClip> clip(const std::string& className) {
  auto c = library().createClip(className);
  EXPECT_TRUE(c) << className;
  return c ? c : std::make_shared<rt::MovieClip>();
}

class PlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rt::Anim::reset();
    rt::Anim::random().seed(11);
    rt::SoundRegistry::useBackend(std::make_unique<rt::SilentBackend>(rt::Anim::clock()));
    Sounds::setSounds(true);
    Sounds::setMusic(true);
    stage = rt::Stage::create();
  }
  void TearDown() override {
    rt::Anim::tweens().completeAll();
    rt::SoundRegistry::shared().removeAll();
    rt::Anim::tweens().completeAll();
    rt::Anim::timers().clear();
  }

  // Moves the clock by dt and runs one tick of timers and tweens.
  void tick(double dt = 1.0 / 35) {
    rt::Anim::clock().advance(dt * 1000.0);
    rt::Anim::frame();
  }
  void wait(double seconds, double dt = 1.0 / 35) {
    const int frames = static_cast<int>(seconds / dt + 0.5);
    for (int i = 0; i < frames; ++i) tick(dt);
  }
  static bool sounding(const std::string& key) { return rt::SoundRegistry::shared().isSounding(key); }

  std::shared_ptr<rt::Stage> stage;
};

}  // namespace playtest
