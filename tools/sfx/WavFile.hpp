#pragma once

#include <string>
#include <vector>

namespace fpaudio {

// Interleaved float samples in [-1, 1] with their rate and channel count.
struct AudioBuffer {
  int rate = 44100;
  int channels = 1;
  std::vector<float> samples;

  std::size_t frames() const {
    return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0;
  }
  double seconds() const { return rate > 0 ? static_cast<double>(frames()) / rate : 0.0; }
};

// Reads and writes RIFF WAVE files: 16-bit PCM and 32-bit float (plain or extensible headers) in,
// 16-bit PCM out. Errors are reported through the returned flag and `error`.
class WavFile {
 public:
  static bool read(const std::string& path, AudioBuffer& out, std::string& error);
  static bool write(const std::string& path, const AudioBuffer& in, std::string& error);
};

}  // namespace fpaudio
