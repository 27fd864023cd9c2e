#pragma once
// The layouts the board benchmarks run on: a hex cluster hanging from a glue bar, settled.
#include <cstdint>
#include <memory>

#include "board/BallWorld.hpp"
#include "board/EffectsLayer.hpp"
#include "platform/anim/Anim.hpp"
#include "platform/display/MovieClip.hpp"

namespace bench {
inline constexpr std::uint32_t COLOURS[] = {0xE8412C, 0xF59A23, 0xF6D32D, 0x3FB34F, 0x2F7CE0, 0x9A4FD0};

// A hex cluster of `count` balls, `perRow` to a row, hanging from a glue bar along its top.
inline std::shared_ptr<rt::MovieClip> cluster(int count, int perRow) {
  auto layout = std::make_shared<rt::MovieClip>();
  const double width = perRow * 32.0;
  auto glue = std::make_shared<rt::MovieClip>();
  glue->setName("glue");
  glue->setX(20 + width / 2);
  glue->setY(30);
  glue->graphics().beginFill(0x808080);
  glue->graphics().drawRect(-width / 2 - 16, -10, width + 32, 20);
  glue->graphics().endFill();
  layout->addChild(glue);
  for (int i = 0; i < count; ++i) {
    const int row = i / perRow, col = i % perRow;
    auto b = std::make_shared<rt::MovieClip>();
    b->setName("ball");
    b->setX(36 + col * 32.0 + (row % 2 ? 16 : 0));
    b->setY(56 + row * 27.7);
    b->graphics().beginFill(0xffffff);
    b->graphics().drawCircle(0, 0, 16);
    b->graphics().endFill();
    b->setColorTransform(rt::ColorTransform::tint(COLOURS[(row * 7 + col * 3) % 6]));
    layout->addChild(b);
  }
  return layout;
}

struct Board {
  Board(int count, int perRow, double temperature) {
    rt::Anim::reset();
    rt::Anim::random().seed(1);
    layout = cluster(count, perRow);
    effects = std::make_shared<EffectsLayer>();
    // A bottom line far below: the whole cluster lies in the warm share of a warm board.
    world = std::make_shared<BallWorld>(layout, 4000, 3, temperature, 1, effects.get());
    world->load();
    for (int i = 0; i < 70; ++i) frame(1.0 / 35);  // two seconds to settle
  }
  ~Board() {
    world->destroy();
    effects->destroy();
  }
  void frame(double dt) {
    rt::Anim::clock().advance(dt * 1000);
    rt::Anim::frame();
    world->update(dt);
  }
  std::shared_ptr<rt::MovieClip> layout;
  std::shared_ptr<EffectsLayer> effects;
  std::shared_ptr<BallWorld> world;
};

}  // namespace bench
