#pragma once

#include <string>
#include <vector>

#include "WavFile.hpp"

namespace fpaudio {

// One recipe per effect of the game; `asset` is the file's name without its extension.
struct EffectRecipe {
  std::string asset;
  AudioBuffer (*make)();
};

const std::vector<EffectRecipe>& effectRecipes();

}  // namespace fpaudio
