#pragma once

#include <string>
#include <vector>

#include "Score.hpp"

namespace fpaudio {

// A piece of the game's music: `asset` names the file; a loop closes on itself exactly after
// score.seconds(), a jingle plays once and rings out.
struct Composition {
  std::string asset;
  bool loop;
  Score score;
};

std::vector<Composition> compositions();

}  // namespace fpaudio
