#pragma once
// Shared pieces of the play screen's tests: the game's clip library loaded once, a stage with a
// virtual clock that frames advance, and the sound registry over the silent backend so that tests
// can ask what is sounding.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/GameAssets.hpp"
#include "core/Sounds.hpp"
#include "platform/anim/Anim.hpp"
#include "platform/display/Stage.hpp"
#include "platform/library/ClipLibrary.hpp"
#include "platform/sound/SilentBackend.hpp"
#include "platform/sound/SoundRegistry.hpp"

namespace playtest {

// Loads the game's clip folders, found as the game finds them (the built and the source assets)
// from whatever folder the program runs in. Without the play scene among them the program stops
// with a message that names the folders searched.
inline void loadGameArt(rt::ClipLibrary& library) {
  auto loaded = library.loadFolders(gameassets::folders("clips"));
  if (!library.hasClass("GameScene")) {
    const std::string searched = gameassets::searched();
    std::fprintf(stderr,
                 "the game's art is missing: no clips folder under the asset folders%s holds GameScene; "
                 "set FROSTPOP_ASSETS to the game's assets folder\n",
                 searched.c_str());
    std::exit(1);
  }
  EXPECT_TRUE(loaded.ok()) << loaded.message();
}

// The art of the game, read once for the whole test program.
inline rt::ClipLibrary& library() {
  static rt::ClipLibrary* lib = [] {
    auto* l = new rt::ClipLibrary();
    loadGameArt(*l);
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
