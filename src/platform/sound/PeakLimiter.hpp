#pragma once
// The last stage of the mix: turns the summed voices into 16-bit samples that never clip. Below
// the ceiling it changes nothing (every sample passes as it came, only LOOKAHEAD_FRAMES - 1
// frames later); a peak above it is met by a gain that glides down over the look-ahead before
// the peak arrives and comes back up with a time constant of RELEASE_SECONDS, so no sample goes
// over the ceiling and the gain itself never jumps.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace rt {

class PeakLimiter {
 public:
  static constexpr int LOOKAHEAD_FRAMES = 256;  // 5.8 ms at 44 100 Hz
  static constexpr double RELEASE_SECONDS = 0.06;
  static constexpr float CEILING = 0.97f;  // of full scale: -0.26 dBFS

  PeakLimiter(int rate, int channels);

  // `frames` frames of interleaved samples, full scale at 1, to 16-bit samples.
  void process(const float* in, int frames, std::int16_t* out);

 private:
  struct Low {
    std::int64_t frame;
    float gain;
  };
  int channels_;
  double release_;
  std::int64_t frame_ = 0;    // frames taken in
  std::vector<float> delay_;  // the last LOOKAHEAD_FRAMES frames taken in
  std::vector<float> lows_;   // the look-ahead's lowest gain, for each of those frames
  std::vector<Low> queue_;    // lowest gains ahead, ascending frames and gains
  std::size_t queueHead_ = 0, queueSize_ = 0;
  double lowSum_ = LOOKAHEAD_FRAMES;  // of lows_
  double gain_ = 1;                   // in double: the last steps of the release are finer than a float's
};

}  // namespace rt
