/*
 * Plays nothing and works out what a sound would be doing from the clock. A channel stores the
 * time played up to its last resume and the moment of that resume; nothing ticks it forward, so
 * state and position are computed when asked. A start copies the sample's length into the channel,
 * so unloading the sample leaves its channels running.
 */
#include "platform/sound/SilentBackend.hpp"

#include <cmath>
#include <fstream>

#include "platform/sound/WavFormat.hpp"

namespace rt {

double SilentBackend::wavLength(const std::string& path) {
  const std::optional<WavFormat> wav = WavFormat::read(path);
  return wav ? wav->seconds() * 1000 : 0;
}

SampleId SilentBackend::load(const std::string& path) {
  // Tells a file that cannot be opened, which gets no sample, from one without a WAV length, which
  // gets the default.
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
  // Taken before the flag is set: once paused, playedNow returns only the stored time and the
  // stretch since the last resume would be lost.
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
  // With a length of 1000 and 2 repeats this holds until 3000 ms have been played.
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
