#pragma once
// The desktop's sound output over SDL2_mixer: every started sound a mixer channel of its own (so
// one key's old sound can fade while its new one starts). If the audio device cannot be opened
// the backend stays silent and says so once.
//
// Short sounds are decoded whole when they are loaded, as mixer chunks. A WAV file that plays
// for STREAM_SECONDS or longer (the music) is not decoded at all when it is loaded: only its
// header is read. Each start opens the file as a MusicStream, and the channel plays a looping
// silent chunk whose buffers a mixer effect fills from the stream as the device asks for them.
// Pausing the channel pauses the stream where it is; halting the channel closes the stream.
// A WAV file shorter than its header says is not loaded at all.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/sound/MusicStream.hpp"
#include "platform/sound/SoundBackend.hpp"
#include "platform/sound/WavFormat.hpp"

struct Mix_Chunk;

namespace rt {

class MixerBackend : public SoundBackend {
 public:
  static constexpr double STREAM_SECONDS = 10;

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

  // What is held, for tests and measurements: bytes of decoded chunks, and streams open.
  std::size_t decodedBytes() const;
  std::size_t streamCount() const;
  bool isStreamed(SampleId sample) const;
  // Seconds into the current run of a streamed channel; -1 for any other channel.
  double streamPosition(ChannelId channel) const;

 private:
  struct Sample {
    Mix_Chunk* chunk = nullptr;
    std::string path;
    std::optional<WavFormat> streamed;
  };
  struct Slot {
    bool used = false;
    SampleId sample = 0;
    std::unique_ptr<MusicStream> stream;
    mutable bool reported = false;  // a stream's failure has been logged
  };

  bool validChannel(ChannelId channel) const;
  ChannelId freeChannel();
  ChannelId startStream(const Sample& sample, ChannelId channel, int repeats);
  void release(ChannelId channel);

  bool open_ = false;
  bool startedAudio_ = false;
  OutputFormat output_{};
  std::vector<std::uint8_t> silentBytes_;
  Mix_Chunk* silentLoop_ = nullptr;
  std::map<SampleId, Sample> samples_;
  std::vector<Slot> slots_;
  SampleId nextSample_ = 0;
};

}  // namespace rt
