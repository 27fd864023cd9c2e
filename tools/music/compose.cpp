// frostpop-compose OUTDIR: writes each piece of the game's music as OUTDIR/<asset>.mid, with
// OUTDIR/<asset>.txt telling the mastering step "loop SECONDS" or "jingle".
#include <cstdio>
#include <fstream>
#include <string>

#include "Compositions.hpp"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: frostpop-compose OUTDIR\n");
    return 2;
  }
  const std::string dir = argv[1];
  constexpr double kTailSeconds = 4.0;
  for (const auto& piece : fpaudio::compositions()) {
    const std::string midi = piece.score.toMidi(kTailSeconds).bytes();
    std::ofstream mid(dir + "/" + piece.asset + ".mid", std::ios::binary | std::ios::trunc);
    std::ofstream txt(dir + "/" + piece.asset + ".txt", std::ios::trunc);
    mid.write(midi.data(), static_cast<std::streamsize>(midi.size()));
    if (piece.loop)
      txt << "loop " << std::to_string(piece.score.seconds()) << "\n";
    else
      txt << "jingle\n";
    if (!mid || !txt) {
      std::fprintf(stderr, "frostpop-compose: cannot write %s\n", piece.asset.c_str());
      return 1;
    }
  }
  return 0;
}
