// A fixed number of board frames (or raw physics steps) on one benchmark layout, for an
// instruction-counting profiler: the same arguments run the same work every time.
//   board_frames BALLS PER_ROW TEMPERATURE FRAMES [frame35|step|raw]
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "BoardLayouts.hpp"
#include "board/Ball.hpp"

int main(int argc, char** argv) {
  if (argc < 5) {
    std::cerr << "usage: board_frames BALLS PER_ROW TEMPERATURE FRAMES [frame35|step|raw]\n";
    return 2;
  }
  const int balls = std::atoi(argv[1]), perRow = std::atoi(argv[2]);
  const double temperature = std::atof(argv[3]);
  const int frames = std::atoi(argv[4]);
  const char* mode = argc > 5 ? argv[5] : "frame35";
  bench::Board board(balls, perRow, temperature);
  for (int i = 0; i < frames; ++i) {
    if (std::strcmp(mode, "raw") == 0)
      board.world->physics()->Step(static_cast<float>(BallWorld::PHYSICS_STEP), 7, 7);
    else
      board.frame(std::strcmp(mode, "step") == 0 ? BallWorld::PHYSICS_STEP : 1.0 / 35);
  }
  // A digest of where every ball is and what state it is in, to compare runs by.
  std::uint64_t digest = 1469598103934665603ull;
  auto mix = [&digest](std::uint64_t v) { digest = (digest ^ v) * 1099511628211ull; };
  for (const auto& ball : board.world->balls()) {
    mix(std::bit_cast<std::uint64_t>(ball->x()));
    mix(std::bit_cast<std::uint64_t>(ball->y()));
    mix(std::bit_cast<std::uint64_t>(ball->temperature()));
    mix(std::bit_cast<std::uint64_t>(ball->gluedTime()));
    mix((ball->isFrozen() ? 1u : 0u) | (ball->isGlued() ? 2u : 0u) | (ball->isStopped() ? 4u : 0u) |
        (ball->isFalling() ? 8u : 0u));
  }
  std::cout << "balls " << board.world->balls().size() << " joints "
            << board.world->physics()->GetJointCount() << " digest " << std::hex << digest << "\n";
  return 0;
}
