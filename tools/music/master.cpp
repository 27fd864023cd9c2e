// frostpop-master IN.wav PIECE.txt OUT.wav: levels a rendered piece and closes its loop.
#include <cstdio>
#include <fstream>
#include <string>

#include "Mastering.hpp"
#include "WavFile.hpp"

// Runs read, shape, level, write and report in that order, so any failure before the write leaves
// OUT.wav untouched. Returns 2 for wrong usage and 1 for bad input or a failed read or write.
int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: frostpop-master IN.wav PIECE.txt OUT.wav\n");
    return 2;
  }
  fpaudio::AudioBuffer audio;
  std::string error;
  if (!fpaudio::WavFile::read(argv[1], audio, error)) {
    std::fprintf(stderr, "frostpop-master: %s\n", error.c_str());
    return 1;
  }
  std::ifstream meta(argv[2]);
  std::string kind;
  double seconds = 0;
  // An unreadable or empty PIECE.txt leaves kind empty and ends in the last branch's error.
  meta >> kind;
  if (kind == "loop") {
    meta >> seconds;
    if (!meta || seconds <= 0) {
      std::fprintf(stderr, "frostpop-master: %s: bad loop length\n", argv[2]);
      return 1;
    }
    // Folding the tail onto the start can raise peaks there, so levelling has to come after it.
    fpaudio::Mastering::loop(audio, seconds);
    fpaudio::Mastering::level(audio, -12.0, -1.0, true);
  } else if (kind == "jingle") {
    fpaudio::Mastering::ringOut(audio);
    fpaudio::Mastering::level(audio, -11.0, -1.0, false, 1.0);  // as loud as the music at its loudest
  } else {
    std::fprintf(stderr, "frostpop-master: %s: expected \"loop SECONDS\" or \"jingle\"\n", argv[2]);
    return 1;
  }
  if (!fpaudio::WavFile::write(argv[3], audio, error)) {
    std::fprintf(stderr, "frostpop-master: %s\n", error.c_str());
    return 1;
  }
  // Measured on the buffer after mastering, so the limiter's effect is included.
  std::printf("%s: %.2f s, RMS %.1f dBFS (loudest second %.1f), peak %.1f dBFS\n", argv[3], audio.seconds(),
              fpaudio::Mastering::rmsDb(audio), fpaudio::Mastering::loudestRmsDb(audio, 1.0),
              fpaudio::Mastering::peakDb(audio));
  return 0;
}
