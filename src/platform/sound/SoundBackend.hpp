#pragma once
// Where the sound registry's channels sound: SDL2_mixer on the desktop, or nowhere (tests and
// the headless host). Each started sample gets a channel of its own.
#include <string>

namespace rt {

using SampleId = int;   // 0: no sample
using ChannelId = int;  // -1: no channel

class SoundBackend {
 public:
  virtual ~SoundBackend() = default;

  // Loads a sound file; 0 when it cannot be read.
  virtual SampleId load(const std::string& path) = 0;
  virtual void unload(SampleId sample) = 0;
  // Starts a sample from its beginning on a free channel, with `repeats` more runs after the
  // first, at a volume from 0 to 1; -1 when it cannot.
  virtual ChannelId start(SampleId sample, int repeats, double volume) = 0;
  // Pausing keeps the position; resume goes on from it.
  virtual void pause(ChannelId channel) = 0;
  virtual void resume(ChannelId channel) = 0;
  // Silences the channel and frees it.
  virtual void halt(ChannelId channel) = 0;
  virtual void setVolume(ChannelId channel, double volume) = 0;
  // True while the channel holds a sound that has not run to its end (paused ones included).
  virtual bool isPlaying(ChannelId channel) const = 0;
};

}  // namespace rt
