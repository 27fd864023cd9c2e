#pragma once
// What the screen tests share: a fresh clock, tweens and sound registry, a stage, recorded
// store pages, the advertising stand-in, and helpers that run frames and press and click.
#include <memory>

#include "platform/anim/Anim.hpp"
#include "platform/device/AdService.hpp"
#include "platform/device/DeviceInfo.hpp"
#include "platform/device/LocalAdService.hpp"
#include "platform/device/UrlOpener.hpp"
#include "platform/display/Stage.hpp"
#include "platform/sound/SilentBackend.hpp"
#include "platform/sound/SoundRegistry.hpp"

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rt::Anim::reset();
    rt::SoundRegistry::useBackend(std::make_unique<rt::SilentBackend>(rt::Anim::clock()));
    rt::AdService::replaceShared(nullptr);
    auto recording = std::make_unique<rt::RecordingUrlOpener>();
    urls = recording.get();
    rt::UrlOpener::replaceShared(std::move(recording));
    rt::DeviceInfo::shared().reset();
    rt::DeviceInfo::shared().setLanguage("en-US");
  }
  void TearDown() override {
    rt::SoundRegistry::shared().removeAll();
    rt::Anim::reset();
    rt::DeviceInfo::shared().reset();
    rt::UrlOpener::replaceShared(nullptr);
  }
  rt::LocalAdService& ads() { return dynamic_cast<rt::LocalAdService&>(rt::AdService::shared()); }
  // Clock time passes and the frame runs (timers, tweens, clips, enter-frame).
  void run(double seconds, double frameMs = 20) {
    for (double t = 0; t < seconds * 1000 - 1e-6; t += frameMs) {
      rt::Anim::clock().advance(frameMs);
      rt::Anim::frame();
      stage->advanceFrame();
    }
  }
  void click(double x, double y) {
    stage->pointerMove(x, y);
    stage->pointerDown(x, y);
    stage->pointerUp(x, y);
  }
  bool sounding(const char* key) { return rt::SoundRegistry::shared().isSounding(key); }

  std::shared_ptr<rt::Stage> stage = rt::Stage::create();
  rt::RecordingUrlOpener* urls = nullptr;
};
