#include "platform/sound/SilentBackend.hpp"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>

namespace rt {

namespace {

std::uint32_t le32(const unsigned char* p) {
  return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24;
}

}  // namespace

double SilentBackend::wavLength(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  unsigned char head[12];
  if (!in.read(reinterpret_cast<char*>(head), 12)) return 0;
  if (std::string(reinterpret_cast<char*>(head), 4) != "RIFF" ||
      std::string(reinterpret_cast<char*>(head + 8), 4) != "WAVE")
    return 0;
  std::uint32_t byteRate = 0;
  unsigned char chunk[8];
  while (in.read(reinterpret_cast<char*>(chunk), 8)) {
    const std::string id(reinterpret_cast<char*>(chunk), 4);
    const std::uint32_t size = le32(chunk + 4);
    if (id == "fmt ") {
      unsigned char fmt[16];
      if (size < 16 || !in.read(reinterpret_cast<char*>(fmt), 16)) return 0;
      byteRate = le32(fmt + 8);
      in.seekg(size - 16 + (size & 1), std::ios::cur);
    } else if (id == "data") {
      return byteRate ? size * 1000.0 / byteRate : 0;
    } else {
      in.seekg(size + (size & 1), std::ios::cur);
    }
  }
  return 0;
}

SampleId SilentBackend::load(const std::string& path) {
  std::ifstream probe(path, std::ios::binary);
  if (!probe) return 0;
  double length = wavLength(path);
  if (length <= 0) length = DEFAULT_LENGTH_MS;
  samples_[++nextSample_] = length;
  return nextSample_;
}

ChannelId SilentBackend::start(SampleId sample, int repeats, double volume) {
  auto it = samples_.find(sample);
  if (it == samples_.end()) return -1;
  Channel c{it->second, repeats < 0 ? 0 : repeats, volume};
  c.resumedAt = clock_.now();
  channels_[++nextChannel_] = c;
  return nextChannel_;
}

double SilentBackend::playedNow(const Channel& c) const {
  return c.paused ? c.played : c.played + (clock_.now() - c.resumedAt);
}

void SilentBackend::pause(ChannelId channel) {
  auto it = channels_.find(channel);
  if (it == channels_.end() || it->second.paused) return;
  it->second.played = playedNow(it->second);
  it->second.paused = true;
}

void SilentBackend::resume(ChannelId channel) {
  auto it = channels_.find(channel);
  if (it == channels_.end() || !it->second.paused) return;
  it->second.paused = false;
  it->second.resumedAt = clock_.now();
}

void SilentBackend::setVolume(ChannelId channel, double volume) {
  auto it = channels_.find(channel);
  if (it != channels_.end()) it->second.volume = volume;
}

bool SilentBackend::isPlaying(ChannelId channel) const {
  auto it = channels_.find(channel);
  if (it == channels_.end()) return false;
  const Channel& c = it->second;
  return playedNow(c) < c.length * (static_cast<double>(c.repeats) + 1);
}

double SilentBackend::position(ChannelId channel) const {
  auto it = channels_.find(channel);
  if (it == channels_.end() || it->second.length <= 0) return 0;
  return std::fmod(playedNow(it->second), it->second.length);
}

double SilentBackend::volume(ChannelId channel) const {
  auto it = channels_.find(channel);
  return it == channels_.end() ? 0 : it->second.volume;
}

bool SilentBackend::isPaused(ChannelId channel) const {
  auto it = channels_.find(channel);
  return it != channels_.end() && it->second.paused;
}

}  // namespace rt
