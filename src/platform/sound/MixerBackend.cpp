/*
 * Plays samples through one software mix. load() keeps a file either decoded in memory or as a
 * path to stream from, start() gives it a voice, and the voice number is the channel the other
 * calls take. In device mode SDL's audio thread fetches the mix through fillDevice(); in pulled
 * mode the caller fetches it with render(). lock_ guards the mixer against the audio thread. If
 * audio cannot be opened, open_ is never set and the calls do nothing or give an empty answer.
 */
#include "platform/sound/MixerBackend.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

namespace rt {

MixerBackend::MixerBackend(Output output) : outputMode_(output) {
  if (!SDL_WasInit(SDL_INIT_AUDIO)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      std::fprintf(stderr, "sound: no audio (%s); playing silently\n", SDL_GetError());
      return;
    }
    // Remembered so that the destructor shuts the audio subsystem down only if this object started
    // it.
    startedAudio_ = true;
  }
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    std::fprintf(stderr, "sound: cannot open the audio device (%s); playing silently\n", Mix_GetError());
    return;
  }
  int rate = 0, channels = 0;
  Uint16 format = 0;
  // Asks what was really opened; the mixer, the streams and the frame arithmetic all use these
  // values.
  Mix_QuerySpec(&rate, &format, &channels);
  if (format != AUDIO_S16SYS) {
    std::fprintf(stderr, "sound: the audio device does not take 16-bit samples; playing silently\n");
    Mix_CloseAudio();
    return;
  }
  output_ = {format, channels, rate};
  mixer_.emplace(rate, channels);
  open_ = true;
  // The mixer's own channels stay empty: the whole mix is ours, written where SDL_mixer's
  // music would go.
  if (outputMode_ == Output::Device) Mix_HookMusic(fillDevice, this);
}

MixerBackend::~MixerBackend() {
  if (open_) {
    // The order matters: the fade needs the callback still hooked, and the chunks may be freed
    // only once no callback can read them.
    fadeOutEverything();
    Mix_HookMusic(nullptr, nullptr);  // under the device's lock: no buffer is being filled after
    for (auto& [id, sample] : samples_)
      if (sample.chunk) Mix_FreeChunk(sample.chunk);
    Mix_CloseAudio();
  }
  if (startedAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Halts every voice and, in device mode, waits for the fade to be heard. The final sleep covers
// two buffers of 1024 frames: at 44100 Hz that is 46 ms, plus 1.
void MixerBackend::fadeOutEverything() {
  {
    std::lock_guard<std::mutex> hold(lock_);
    for (std::size_t v = 0; v < playing_.size(); ++v) mixer_->halt(static_cast<int>(v));
    playing_.clear();
    // In pulled mode no device thread would carry the fade on, so waiting for it would be
    // pointless.
    if (outputMode_ == Output::Pulled || !mixer_->sounding()) return;
  }
  // A fade-out is a few ms; the device takes it with its next buffers.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
  // The lock is taken afresh for each look and is free during the sleep, so fillDevice() can get
  // in and render the fade. The deadline ends the wait if the device stops asking for buffers.
  for (;;) {
    {
      std::lock_guard<std::mutex> hold(lock_);
      if (!mixer_->sounding()) break;
    }
    if (std::chrono::steady_clock::now() > giveUp) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // The last of it still in the device's buffer.
  std::this_thread::sleep_for(
      std::chrono::milliseconds(static_cast<int>(2 * 1024 * 1000 / std::max(1, output_.rate)) + 1));
}

void MixerBackend::fillDevice(void* backend, std::uint8_t* buffer, int bytes) {
  auto* self = static_cast<MixerBackend*>(backend);
  std::lock_guard<std::mutex> hold(self->lock_);
  // The mixer counts frames, not bytes: 4096 bytes of 16-bit stereo are 2048 samples, or 1024
  // frames.
  self->mixer_->render(reinterpret_cast<std::int16_t*>(buffer),
                       bytes / static_cast<int>(sizeof(std::int16_t)) / self->output_.channels);
}

void MixerBackend::render(std::int16_t* out, int frames) {
  if (outputMode_ != Output::Pulled || !open_) {
    // Pulling in device mode, or without open audio, yields silence, so the caller's buffer is
    // filled either way.
    std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * std::max(1, output_.channels), 0);
    return;
  }
  std::lock_guard<std::mutex> hold(lock_);
  mixer_->render(out, frames);
}

SampleId MixerBackend::load(const std::string& path) {
  if (!open_) return 0;
  Sample sample;
  sample.path = path;
  std::optional<WavFormat> wav = WavFormat::read(path);
  if (wav && !wav->complete) return 0;  // cut short: the registry reports it
  // The stream opened here is only a trial and is dropped at once; start() opens one for each
  // playback. A long file that fails the trial is decoded whole instead.
  if (wav && wav->seconds() >= STREAM_SECONDS && MusicStream::open(path, *wav, output_, 0)) {
    sample.streamed = wav;
  } else {
    // SDL_mixer converts the samples to the opened device format, which lets start() read them as
    // 16-bit frames.
    sample.chunk = Mix_LoadWAV(path.c_str());
    if (!sample.chunk) return 0;
  }
  samples_[++nextSample_] = std::move(sample);
  return nextSample_;
}

// Must be called without lock_ held: halt() takes it for each voice, and a std::mutex cannot be
// locked twice by one thread.
void MixerBackend::unload(SampleId sample) {
  auto it = samples_.find(sample);
  if (it == samples_.end()) return;
  // A chunk must not be freed while a voice still plays it; a halted voice has let go of it.
  for (std::size_t v = 0; v < playing_.size(); ++v)
    if (playing_[v] == sample) halt(static_cast<ChannelId>(v));
  if (it->second.chunk) Mix_FreeChunk(it->second.chunk);
  samples_.erase(it);
}

ChannelId MixerBackend::start(SampleId sample, int repeats, double volume) {
  auto it = samples_.find(sample);
  if (!open_ || it == samples_.end()) return -1;
  const Sample& s = it->second;
  std::unique_ptr<MusicStream> stream;
  if (s.streamed) {
    // Opened here, on the game's thread, before the audio thread can read it.
    stream = MusicStream::open(s.path, *s.streamed, output_, repeats);
    if (!stream) {
      std::fprintf(stderr, "sound: cannot open \"%s\"; it stays silent\n", s.path.c_str());
      return -1;
    }
  }
  // Taken only after the stream is open, so that opening a file does not hold up the audio thread.
  std::lock_guard<std::mutex> hold(lock_);
  // One sample for every channel: 4 bytes in stereo, so a chunk of 176400 bytes has 44100 frames.
  const int frameBytes = static_cast<int>(sizeof(std::int16_t)) * output_.channels;
  const int voice =
      stream ? mixer_->startStream(std::move(stream), volume)
             : mixer_->startDecoded(reinterpret_cast<const std::int16_t*>(s.chunk->abuf),
                                    s.chunk->alen / static_cast<Uint32>(frameBytes), repeats, volume);
  if (voice < 0) return -1;
  const std::size_t v = static_cast<std::size_t>(voice);
  // Both lists are indexed by voice and grow together; a first voice 3 makes them four long, with
  // the gaps marked as no sample.
  if (playing_.size() <= v) {
    playing_.resize(v + 1, 0);
    reported_.resize(v + 1, false);
  }
  playing_[v] = sample;
  // A reused voice may have reported its former stream, so the new one starts with a clear mark.
  reported_[v] = false;
  return voice;
}

void MixerBackend::pause(ChannelId channel) {
  if (!open_) return;
  std::lock_guard<std::mutex> hold(lock_);
  mixer_->pause(channel);
}

void MixerBackend::resume(ChannelId channel) {
  if (!open_) return;
  std::lock_guard<std::mutex> hold(lock_);
  mixer_->resume(channel);
}

void MixerBackend::halt(ChannelId channel) {
  if (!open_) return;
  std::lock_guard<std::mutex> hold(lock_);
  mixer_->halt(channel);  // closes its stream, under the lock the audio thread reads it under
  // The -1 of a failed start() has no entry in the list; 0 marks a voice without a sample.
  if (channel >= 0 && static_cast<std::size_t>(channel) < playing_.size())
    playing_[static_cast<std::size_t>(channel)] = 0;
}

void MixerBackend::setVolume(ChannelId channel, double volume) {
  if (!open_) return;
  std::lock_guard<std::mutex> hold(lock_);
  mixer_->setVolume(channel, volume);
}

bool MixerBackend::isPlaying(ChannelId channel) const {
  if (!open_) return false;
  std::lock_guard<std::mutex> hold(lock_);
  if (!mixer_->isPlaying(channel)) return false;
  const MusicStream* stream = mixer_->stream(channel);
  const std::size_t v = static_cast<std::size_t>(channel);
  // A failed stream is reported from this poll, once per start(), rather than from the audio
  // callback. The answer remains true for as long as the mixer counts the voice as playing.
  if (stream && stream->failed() && !reported_[v]) {
    reported_[v] = true;
    std::fprintf(stderr, "sound: \"%s\" breaks off; it stops there\n", stream->path().c_str());
  }
  return true;
}

// Streamed samples hold no chunk and add nothing. No lock is needed, as fillDevice() does not
// touch samples_.
std::size_t MixerBackend::decodedBytes() const {
  std::size_t bytes = 0;
  for (const auto& [id, sample] : samples_)
    if (sample.chunk) bytes += sample.chunk->alen;
  return bytes;
}

std::size_t MixerBackend::streamCount() const {
  if (!open_) return 0;
  std::lock_guard<std::mutex> hold(lock_);
  return mixer_->streamCount();
}

bool MixerBackend::isStreamed(SampleId sample) const {
  auto it = samples_.find(sample);
  return it != samples_.end() && it->second.streamed.has_value();
}

// Gives -1 when audio is not open or the channel has no stream, as with a decoded sample.
double MixerBackend::streamPosition(ChannelId channel) const {
  if (!open_) return -1;
  std::lock_guard<std::mutex> hold(lock_);
  const MusicStream* stream = mixer_->stream(channel);
  return stream ? stream->position() : -1;
}

}  // namespace rt
