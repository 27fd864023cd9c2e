#pragma once

#include "WavFile.hpp"

namespace fpaudio {

// Turns a rendered piece into the file the game plays.
class Mastering {
 public:
  // Folds the ringing tail after `seconds` back onto the start, so the loop sounds the same
  // across its seam as anywhere else, then turns it to begin at a quiet instant and eases the
  // first and last few samples to zero.
  static void loop(AudioBuffer& audio, double seconds);
  // Trims the silence after the last sound and fades the end of a piece that plays once.
  static void ringOut(AudioBuffer& audio);
  // Scales to the RMS level (dBFS) and holds the peaks under the ceiling with a smooth
  // look-ahead limiter; `circular` treats the end as joined to the start. With a window, the
  // level is that of the loudest stretch of that many seconds (a short piece that rings out
  // is judged by how loud it plays, not by its tail).
  static void level(AudioBuffer& audio, double rmsDb, double ceilingDb, bool circular, double window = 0);

  static double rmsDb(const AudioBuffer& audio);
  // The RMS of the loudest stretch of `seconds` (the whole piece when shorter).
  static double loudestRmsDb(const AudioBuffer& audio, double seconds);
  static double peakDb(const AudioBuffer& audio);
};

}  // namespace fpaudio
