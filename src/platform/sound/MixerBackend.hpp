#pragma once
// The desktop's sound output: SDL2_mixer opens the audio device and decodes the short sounds,
// and our SoundMixer mixes every started sound, each a voice of its own (so one key's old sound
// can fade while its new one starts), into the device's buffers. If the audio device cannot be
// opened the backend stays silent and says so once.
//
// Short sounds are decoded whole when they are loaded, as mixer chunks. A WAV file that plays
// for STREAM_SECONDS or longer (the music) is not decoded at all when it is loaded: only its
// header is read. Each start opens the file as a MusicStream, read a piece at a time as the
// device asks for sound. Pausing a voice pauses the stream where it is; halting it closes the
// stream. A WAV file shorter than its header says is not loaded at all.
//
// With Output::Pulled the device plays silence and the mix is made only by render(), a piece at
// a time as its caller asks: what the device would play, step by step with the caller's clock.
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/sound/MusicStream.hpp"
#include "platform/sound/SoundBackend.hpp"
#include "platform/sound/SoundMixer.hpp"
#include "platform/sound/WavFormat.hpp"

struct Mix_Chunk;

namespace rt {

class MixerBackend : public SoundBackend {
 public:
  static constexpr double STREAM_SECONDS = 10;
  enum class Output { Device, Pulled };

  explicit MixerBackend(Output output = Output::Device);
  ~MixerBackend() override;
  MixerBackend(const MixerBackend&) = delete;
  MixerBackend& operator=(const MixerBackend&) = delete;

  bool isOpen() const { return open_; }
  // The device's format: 16-bit samples, this many channels at this rate.
  int rate() const { return output_.rate; }
  int channels() const { return output_.channels; }

  SampleId load(const std::string& path) override;
  void unload(SampleId sample) override;
  ChannelId start(SampleId sample, int repeats, double volume) override;
  void pause(ChannelId channel) override;
  void resume(ChannelId channel) override;
  void halt(ChannelId channel) override;
  void setVolume(ChannelId channel, double volume) override;
  bool isPlaying(ChannelId channel) const override;

  // Output::Pulled: mixes the next `frames` frames into `out`, as the device would.
  void render(std::int16_t* out, int frames);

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

  static void fillDevice(void* backend, std::uint8_t* buffer, int bytes);
  // Lets the fade-outs of what still sounds reach the device before it closes.
  void fadeOutEverything();

  Output outputMode_;
  bool open_ = false;
  bool startedAudio_ = false;
  OutputFormat output_{};
  std::map<SampleId, Sample> samples_;
  std::vector<SampleId> playing_;       // the sample of each voice
  mutable std::vector<bool> reported_;  // a voice's stream failure has been logged
  SampleId nextSample_ = 0;
  mutable std::mutex lock_;  // the mixer, between the game's thread and the audio thread
  std::optional<SoundMixer> mixer_;
};

}  // namespace rt
