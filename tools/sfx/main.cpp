// frostpop-sfx OUTDIR [ASSET...]: draws the game's sound effects into OUTDIR/<asset>.wav.
#include <cstdio>
#include <set>
#include <string>

#include "EffectRecipes.hpp"
#include "WavFile.hpp"

// A failed write is reported and counted, but the remaining effects are still drawn. Exits with 2
// for missing arguments, 1 if a write failed, otherwise 0.
int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: frostpop-sfx OUTDIR [ASSET...]\n");
    return 2;
  }
  const std::string dir = argv[1];
  // With just OUTDIR given this range is empty, which selects every recipe.
  std::set<std::string> only(argv + 2, argv + argc);
  int failures = 0;
  for (const auto& recipe : fpaudio::effectRecipes()) {
    if (!only.empty() && !only.count(recipe.asset)) continue;
    std::string error;
    if (!fpaudio::WavFile::write(dir + "/" + recipe.asset + ".wav", recipe.make(), error)) {
      std::fprintf(stderr, "frostpop-sfx: %s\n", error.c_str());
      ++failures;
    }
  }
  return failures ? 1 : 0;
}
