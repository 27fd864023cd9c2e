#pragma once
// A sound backend that makes no sound but keeps the state a real one would: samples have their
// length (read from WAV headers), and a channel's position advances with the clock while it is
// not paused, so sounds run to their end in virtual time too.
#include <map>
#include <string>

#include "platform/anim/Clock.hpp"
#include "platform/sound/SoundBackend.hpp"

namespace rt {

class SilentBackend : public SoundBackend {
 public:
  explicit SilentBackend(const Clock& clock) : clock_(clock) {}

  // Length given to files that are not WAV (their length is not read).
  static constexpr double DEFAULT_LENGTH_MS = 1000;

  SampleId load(const std::string& path) override;
  void unload(SampleId sample) override { samples_.erase(sample); }
  ChannelId start(SampleId sample, int repeats, double volume) override;
  void pause(ChannelId channel) override;
  void resume(ChannelId channel) override;
  void halt(ChannelId channel) override { channels_.erase(channel); }
  void setVolume(ChannelId channel, double volume) override;
  bool isPlaying(ChannelId channel) const override;

  // For tests and the harness: what a channel is doing.
  double position(ChannelId channel) const;  // ms into the current run
  double volume(ChannelId channel) const;
  bool isPaused(ChannelId channel) const;
  std::size_t channelCount() const { return channels_.size(); }
  std::size_t sampleCount() const { return samples_.size(); }
  // Reads the length of a WAV file in ms; nullopt-like 0 when it is not one.
  static double wavLength(const std::string& path);

 private:
  struct Channel {
    double length;
    int repeats;
    double volume;
    double played = 0;     // ms played before the last resume
    double resumedAt = 0;  // clock ms of the last start or resume
    bool paused = false;
  };
  double playedNow(const Channel& c) const;

  const Clock& clock_;
  std::map<SampleId, double> samples_;  // length in ms
  std::map<ChannelId, Channel> channels_;
  SampleId nextSample_ = 0;
  ChannelId nextChannel_ = 0;
};

}  // namespace rt
