#pragma once
// Mixes the sounds that play into the device's buffers: every voice a decoded sound or a music
// stream, at a volume, summed and passed through a PeakLimiter, so the mix never clips.
//
// Nothing starts, stops or changes its volume in one sample: a new volume is reached over
// RAMP_SECONDS, a voice that is paused or halted while it sounds fades out over its next
// RAMP_SECONDS (taken at once, so a halted voice lets go of its sound and stream at once), and a
// resumed voice fades in over as long. A voice that starts from its beginning starts at its
// volume: the sound files begin on silence.
//
// Samples are 16-bit, in the device's channels and rate. One thread at a time: the backend
// calls it under its lock, from the game's thread and from the audio thread's render().
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/sound/MusicStream.hpp"
#include "platform/sound/PeakLimiter.hpp"

namespace rt {

class SoundMixer {
 public:
  static constexpr double RAMP_SECONDS = 0.008;

  SoundMixer(int rate, int channels);

  // Voices are small numbers, reused once a voice is halted; -1 when a voice cannot start.
  // A decoded sound's samples must stay until its voice is halted.
  int startDecoded(const std::int16_t* samples, std::size_t frames, int repeats, double volume);
  int startStream(std::unique_ptr<MusicStream> stream, double volume);
  void pause(int voice);
  void resume(int voice);
  // Fades it out and frees the voice; a stream is closed at once.
  void halt(int voice);
  void setVolume(int voice, double volume);
  // The voice holds a sound that has not run to its end (paused ones included).
  bool isPlaying(int voice) const;
  // The voice's stream; nullptr for a decoded sound or no voice.
  const MusicStream* stream(int voice) const;
  std::size_t streamCount() const;
  // True while something can still be heard: a voice playing or a fade-out not yet mixed.
  bool sounding() const;

  // Mixes the next `frames` frames into `out`.
  void render(std::int16_t* out, int frames);

  int rampFrames() const { return ramp_; }

 private:
  struct Voice {
    bool used = false;
    const std::int16_t* samples = nullptr;
    std::size_t frames = 0;
    std::size_t at = 0;
    std::int64_t runsLeft = 0;
    std::unique_ptr<MusicStream> stream;
    bool paused = false;
    bool ended = false;
    float gain = 0;    // now
    float target = 0;  // the volume asked for
    float step = 0;
    int rampLeft = 0;
  };
  struct FadeOut {
    std::vector<float> samples;
    std::size_t at = 0;
    bool done = true;
  };

  Voice* find(int voice);
  const Voice* find(int voice) const;
  int freeVoice();
  // The voice's next frames, before its volume; silence after its end.
  void read(Voice& v, float* out, int frames);
  // Takes the voice's next RAMP_SECONDS now, fading from its gain to nothing, to be mixed next.
  void fadeOut(Voice& v);

  int channels_;
  int ramp_;
  std::vector<Voice> voices_;
  std::vector<FadeOut> fadeOuts_;
  std::vector<float> mix_, source_;
  std::vector<std::int16_t> streamed_;
  PeakLimiter limiter_;
};

}  // namespace rt
