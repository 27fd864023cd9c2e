#pragma once
// What the header of a WAV file says: its sample encoding, channels and rate, and where its
// samples lie in the file. Reading it touches only the header, never the samples.
#include <cstdint>
#include <optional>
#include <string>

namespace rt {

struct WavFormat {
  enum class Encoding { Pcm, Float };

  Encoding encoding = Encoding::Pcm;
  int channels = 0;
  int rate = 0;
  int bits = 0;                  // per sample
  int frameBytes = 0;            // one sample of every channel
  std::uint64_t dataOffset = 0;  // where the samples begin in the file
  std::uint64_t dataBytes = 0;   // whole frames only, as far as the file holds them
  bool complete = true;          // false when the file ends before the samples its header gives

  double seconds() const {
    return rate > 0 && frameBytes > 0 ? static_cast<double>(dataBytes) / frameBytes / rate : 0;
  }

  // The header of a RIFF/WAVE file with PCM or float samples; nullopt when the file cannot be
  // read or is not one.
  static std::optional<WavFormat> read(const std::string& path);
};

}  // namespace rt
