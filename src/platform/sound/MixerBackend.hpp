#pragma once
// The desktop's sound output over SDL2_mixer: every sample a chunk, every started sound a mixer
// channel of its own (so one key's old sound can fade while its new one starts). If the audio
// device cannot be opened the backend stays silent and says so once.
#include <map>
#include <string>
#include <vector>

#include "platform/sound/SoundBackend.hpp"

struct Mix_Chunk;

namespace rt {

class MixerBackend : public SoundBackend {
 public:
  MixerBackend();
  ~MixerBackend() override;
  MixerBackend(const MixerBackend&) = delete;
  MixerBackend& operator=(const MixerBackend&) = delete;

  bool isOpen() const { return open_; }

  SampleId load(const std::string& path) override;
  void unload(SampleId sample) override;
  ChannelId start(SampleId sample, int repeats, double volume) override;
  void pause(ChannelId channel) override;
  void resume(ChannelId channel) override;
  void halt(ChannelId channel) override;
  void setVolume(ChannelId channel, double volume) override;
  bool isPlaying(ChannelId channel) const override;

 private:
  bool validChannel(ChannelId channel) const;
  ChannelId freeChannel();

  bool open_ = false;
  bool startedAudio_ = false;
  std::map<SampleId, Mix_Chunk*> chunks_;
  std::vector<bool> used_;
  SampleId nextSample_ = 0;
};

}  // namespace rt
