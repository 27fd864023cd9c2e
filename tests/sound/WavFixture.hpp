#pragma once
// Writes small WAV files for the sound tests: silent ones of a given length, ones full of noise
// (every frame different, so a piece of it can be found again in what a device played) and
// ones holding a steady tone.
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

struct WavSpec {
  int milliseconds = 1000;
  int rate = 8000;
  int channels = 1;
  bool noise = false;
  double toneHz = 0;  // a sine at a quarter of full scale, when not 0
};

inline std::filesystem::path soundTestDir() {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("frostpop-sound-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  return dir;
}

// The 16-bit samples a WAV of this spec holds, channels interleaved.
inline std::vector<std::int16_t> wavSamples(const WavSpec& spec) {
  const std::size_t frames = static_cast<std::size_t>(spec.rate) * spec.milliseconds / 1000;
  std::vector<std::int16_t> samples(frames * spec.channels, 0);
  if (spec.toneHz > 0)
    for (std::size_t i = 0; i < samples.size(); ++i)
      samples[i] = static_cast<std::int16_t>(std::lround(
          8192 * std::sin(2 * M_PI * spec.toneHz * static_cast<double>(i / spec.channels) / spec.rate)));
  if (!spec.noise) return samples;
  std::uint32_t seed = 12345;
  for (auto& s : samples) {
    seed = seed * 1664525u + 1013904223u;
    s = static_cast<std::int16_t>(static_cast<int>(seed >> 16) % 16000 - 8000);
  }
  return samples;
}

inline std::string writeWav(const std::string& name, const WavSpec& spec) {
  const std::string path = (soundTestDir() / name).string();
  const std::vector<std::int16_t> samples = wavSamples(spec);
  const std::uint32_t frameBytes = 2 * spec.channels, byteRate = spec.rate * frameBytes;
  const std::uint32_t dataSize = static_cast<std::uint32_t>(samples.size() * 2);
  std::ofstream out(path, std::ios::binary);
  auto u32 = [&](std::uint32_t v) {
    out.put(v & 255).put(v >> 8 & 255).put(v >> 16 & 255).put(v >> 24 & 255);
  };
  auto u16 = [&](std::uint16_t v) { out.put(v & 255).put(v >> 8 & 255); };
  out << "RIFF";
  u32(36 + dataSize);
  out << "WAVEfmt ";
  u32(16);
  u16(1);  // PCM
  u16(static_cast<std::uint16_t>(spec.channels));
  u32(spec.rate);
  u32(byteRate);
  u16(static_cast<std::uint16_t>(frameBytes));
  u16(16);
  out << "data";
  u32(dataSize);
  for (std::int16_t s : samples) u16(static_cast<std::uint16_t>(s));
  return path;
}

inline std::string writeSilentWav(const std::string& name, int milliseconds) {
  return writeWav(name, {milliseconds});
}
