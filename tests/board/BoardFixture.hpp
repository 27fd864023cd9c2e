#pragma once
// Small level layouts built in code, a sound recorder and a frame driver for board tests.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "board/Ball.hpp"
#include "board/BallView.hpp"
#include "board/BallWorld.hpp"
#include "board/BoardSound.hpp"
#include "board/EffectsLayer.hpp"
#include "platform/anim/Anim.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/Timeline.hpp"

namespace fixture {

constexpr std::uint32_t RED = 0xE8412C;
constexpr std::uint32_t BLUE = 0x2F7CE0;
constexpr std::uint32_t GREEN = 0x3FB34F;
constexpr double R = 16;  // ball radius in layout pixels (32 across at scale 1)

inline std::shared_ptr<rt::MovieClip> piece(const std::shared_ptr<rt::MovieClip>& layout,
                                            const std::string& name, double x, double y) {
  auto clip = std::make_shared<rt::MovieClip>();
  clip->setName(name);
  clip->setX(x);
  clip->setY(y);
  layout->addChild(clip);
  return clip;
}

inline std::shared_ptr<rt::MovieClip> ball(const std::shared_ptr<rt::MovieClip>& layout, double x, double y,
                                           std::uint32_t rgb) {
  auto clip = piece(layout, "ball", x, y);
  clip->graphics().beginFill(0xffffff);
  clip->graphics().drawCircle(0, 0, R);
  clip->graphics().endFill();
  if (rgb) clip->setColorTransform(rt::ColorTransform::tint(rgb));
  return clip;
}

inline std::shared_ptr<rt::MovieClip> box(const std::shared_ptr<rt::MovieClip>& layout,
                                          const std::string& name, double x, double y, double w, double h,
                                          double rotation = 0) {
  auto clip = piece(layout, name, x, y);
  clip->graphics().beginFill(0x808080);
  clip->graphics().drawRect(-w / 2, -h / 2, w, h);
  clip->graphics().endFill();
  clip->setRotation(rotation);
  return clip;
}

inline std::shared_ptr<rt::MovieClip> star(const std::shared_ptr<rt::MovieClip>& layout, double x, double y) {
  auto clip = piece(layout, "star", x, y);
  clip->graphics().beginFill(0xffd700);
  clip->graphics().drawCircle(0, 0, R);
  clip->graphics().endFill();
  return clip;
}

// A section clip of `frames` frames that waits on frame 1.
inline std::shared_ptr<rt::MovieClip> section(double x, double y, double w, double h, int frames = 5) {
  auto timeline = std::make_shared<rt::Timeline>();
  timeline->className = "TestRopeSection";
  timeline->totalFrames = frames;
  timeline->stopFrames.insert(1);
  auto clip = std::make_shared<rt::MovieClip>(timeline);
  clip->setX(x);
  clip->setY(y);
  clip->graphics().beginFill(0x8b5a2b);
  clip->graphics().drawRect(-w / 2, -h / 2, w, h);
  clip->graphics().endFill();
  return clip;
}

// A rope hanging from (x, top) down: `count` sections of 6 x 20 pixels.
inline std::shared_ptr<rt::MovieClip> rope(const std::shared_ptr<rt::MovieClip>& layout, double x, double top,
                                           int count) {
  auto clip = piece(layout, "rope", x, top);
  for (int i = 0; i < count; ++i) clip->addChild(section(0, 10 + 20.0 * i, 6, 20));
  return clip;
}

// Where the centre of a rope's last section lies in the layout.
inline double ropeEndY(double top, int count) { return top + 10 + 20.0 * (count - 1); }

struct Sound {
  std::string key;
  double volume;
};

// Records every sound the board plays while it lives.
class SoundLog {
 public:
  SoundLog() {
    BoardSound::setPlayer([this](std::string_view key, double volume) {
      sounds.push_back({std::string(key), volume});
    });
  }
  ~SoundLog() { BoardSound::setPlayer(nullptr); }
  int count(const std::string& key) const {
    int n = 0;
    for (auto& s : sounds) n += s.key == key;
    return n;
  }
  std::vector<Sound> sounds;
};

// A fresh clock, timers and tweens for every test, a layout clip and an effects layer.
class BoardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rt::Anim::reset();
    rt::Anim::random().seed(7);
    layout = std::make_shared<rt::MovieClip>();
    effects = std::make_shared<EffectsLayer>();
  }
  void TearDown() override {
    if (world) world->destroy();
    effects->destroy();
  }

  BallWorld& make(double temperature = 0, double bottomLine = 800, double gravity = 1,
                  std::uint32_t match = 3) {
    world = std::make_shared<BallWorld>(layout, bottomLine, match, temperature, gravity, effects.get());
    world->colorballAdded.add([this](std::uint32_t c) { added.push_back(c); });
    world->colorballRemoved.add([this](std::uint32_t c) { removed.push_back(c); });
    world->combo.add([this](std::string kind, std::uint32_t n) { combos.emplace_back(kind, n); });
    world->load();
    return *world;
  }

  // Runs frames of dt seconds, moving the clock with them.
  void run(double seconds, double dt = 1.0 / 35) {
    const int frames = static_cast<int>(seconds / dt + 0.5);
    for (int i = 0; i < frames; ++i) frame(dt);
  }
  void frame(double dt = 1.0 / 35) {
    rt::Anim::clock().advance(dt * 1000.0);
    rt::Anim::frame();
    world->update(dt);
  }

  std::vector<std::shared_ptr<Ball>> balls() const { return world->balls(); }
  std::shared_ptr<Ball> ballAt(double x, double y) const {
    for (auto& b : world->balls())
      if (std::abs(b->view()->x() - x) < 0.5 && std::abs(b->view()->y() - y) < 0.5) return b;
    return nullptr;
  }
  // A shot of the colour from (x, y) at the angle; the view stands where the launcher put it.
  std::shared_ptr<Ball> shoot(std::uint32_t color, double x, double y, double angle) {
    auto view = std::make_shared<BallView>(color, world->ballDiameter(), world->ballScale(), false);
    view->setX(x);
    view->setY(y);
    return world->shootBall(view, angle);
  }

  std::shared_ptr<rt::MovieClip> layout;
  std::shared_ptr<EffectsLayer> effects;
  std::shared_ptr<BallWorld> world;
  std::vector<std::uint32_t> added, removed;
  std::vector<std::pair<std::string, std::uint32_t>> combos;
};

}  // namespace fixture
