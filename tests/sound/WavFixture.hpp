#pragma once
// Writes small silent WAV files of a given length for the sound tests.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

inline std::string writeSilentWav(const std::string& name, int milliseconds) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("frostpop-sound-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string path = (dir / name).string();
  const std::uint32_t rate = 8000, byteRate = rate * 2;
  const std::uint32_t dataSize = byteRate * milliseconds / 1000;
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
  u16(1);  // mono
  u32(rate);
  u32(byteRate);
  u16(2);
  u16(16);
  out << "data";
  u32(dataSize);
  for (std::uint32_t i = 0; i < dataSize; ++i) out.put(0);
  return path;
}
