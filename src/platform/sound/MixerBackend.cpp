#include "platform/sound/MixerBackend.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace rt {

namespace {

int mixVolume(double volume) {
  return static_cast<int>(std::lround(std::clamp(volume, 0.0, 1.0) * MIX_MAX_VOLUME));
}

// The mixer hands a streamed channel's buffer, filled with the silent loop, to this effect,
// which writes the stream's sound over it before the channel's volume is applied.
void fillFromStream(int, void* buffer, int bytes, void* stream) {
  static_cast<MusicStream*>(stream)->fill(static_cast<std::uint8_t*>(buffer), bytes);
}

constexpr int SILENT_LOOP_FRAMES = 4096;

}  // namespace

MixerBackend::MixerBackend() {
  if (!SDL_WasInit(SDL_INIT_AUDIO)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      std::fprintf(stderr, "sound: no audio (%s); playing silently\n", SDL_GetError());
      return;
    }
    startedAudio_ = true;
  }
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    std::fprintf(stderr, "sound: cannot open the audio device (%s); playing silently\n", Mix_GetError());
    return;
  }
  int rate = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&rate, &format, &channels);
  output_ = {format, channels, rate};
  const int frameBytes = SDL_AUDIO_BITSIZE(format) / 8 * channels;
  silentBytes_.assign(static_cast<std::size_t>(SILENT_LOOP_FRAMES * frameBytes),
                      SDL_AUDIO_ISSIGNED(format) ? 0 : 0x80);
  silentLoop_ = Mix_QuickLoad_RAW(silentBytes_.data(), static_cast<Uint32>(silentBytes_.size()));
  open_ = true;
  slots_.resize(static_cast<std::size_t>(Mix_AllocateChannels(16)));
}

MixerBackend::~MixerBackend() {
  if (open_) {
    Mix_HaltChannel(-1);
    slots_.clear();  // the streams, now that no effect reads them
    for (auto& [id, sample] : samples_)
      if (sample.chunk) Mix_FreeChunk(sample.chunk);
    if (silentLoop_) Mix_FreeChunk(silentLoop_);
    Mix_CloseAudio();
  }
  if (startedAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

SampleId MixerBackend::load(const std::string& path) {
  if (!open_) return 0;
  Sample sample;
  sample.path = path;
  std::optional<WavFormat> wav = WavFormat::read(path);
  if (wav && !wav->complete) return 0;  // cut short: the registry reports it
  if (wav && wav->seconds() >= STREAM_SECONDS && MusicStream::open(path, *wav, output_, 0)) {
    sample.streamed = wav;
  } else {
    sample.chunk = Mix_LoadWAV(path.c_str());
    if (!sample.chunk) return 0;
  }
  samples_[++nextSample_] = std::move(sample);
  return nextSample_;
}

void MixerBackend::unload(SampleId sample) {
  auto it = samples_.find(sample);
  if (it == samples_.end()) return;
  // A chunk must not be freed, nor a stream closed, while a channel still plays it.
  for (std::size_t ch = 0; ch < slots_.size(); ++ch)
    if (slots_[ch].used && slots_[ch].sample == sample) halt(static_cast<ChannelId>(ch));
  if (it->second.chunk) Mix_FreeChunk(it->second.chunk);
  samples_.erase(it);
}

ChannelId MixerBackend::freeChannel() {
  for (std::size_t ch = 0; ch < slots_.size(); ++ch)
    if (!slots_[ch].used) return static_cast<ChannelId>(ch);
  const std::size_t first = slots_.size();
  slots_.resize(static_cast<std::size_t>(Mix_AllocateChannels(static_cast<int>(first * 2))));
  return first < slots_.size() ? static_cast<ChannelId>(first) : -1;
}

ChannelId MixerBackend::start(SampleId sample, int repeats, double volume) {
  auto it = samples_.find(sample);
  if (!open_ || it == samples_.end()) return -1;
  const ChannelId ch = freeChannel();
  if (ch < 0) return -1;
  Mix_Volume(ch, mixVolume(volume));
  if (it->second.streamed) {
    if (startStream(it->second, ch, repeats) < 0) return -1;
  } else if (Mix_PlayChannel(ch, it->second.chunk, std::max(0, repeats)) < 0) {
    return -1;
  }
  Slot& slot = slots_[static_cast<std::size_t>(ch)];
  slot.used = true;
  slot.sample = sample;
  return ch;
}

ChannelId MixerBackend::startStream(const Sample& sample, ChannelId ch, int repeats) {
  auto stream = MusicStream::open(sample.path, *sample.streamed, output_, repeats);
  if (!stream) {
    std::fprintf(stderr, "sound: cannot open \"%s\"; it stays silent\n", sample.path.c_str());
    return -1;
  }
  // The channel is idle, so the effect stays on it when the silent loop starts.
  if (!Mix_RegisterEffect(ch, fillFromStream, nullptr, stream.get())) return -1;
  if (Mix_PlayChannel(ch, silentLoop_, -1) < 0) {
    Mix_UnregisterAllEffects(ch);
    return -1;
  }
  slots_[static_cast<std::size_t>(ch)].stream = std::move(stream);
  return ch;
}

bool MixerBackend::validChannel(ChannelId channel) const {
  return open_ && channel >= 0 && static_cast<std::size_t>(channel) < slots_.size() &&
         slots_[static_cast<std::size_t>(channel)].used;
}

void MixerBackend::pause(ChannelId channel) {
  if (validChannel(channel)) Mix_Pause(channel);
}

void MixerBackend::resume(ChannelId channel) {
  if (validChannel(channel)) Mix_Resume(channel);
}

void MixerBackend::halt(ChannelId channel) {
  if (!validChannel(channel)) return;
  // Halting takes the channel's effects off under the mixer's lock: the stream is free then.
  Mix_HaltChannel(channel);
  slots_[static_cast<std::size_t>(channel)] = Slot{};
}

void MixerBackend::setVolume(ChannelId channel, double volume) {
  if (validChannel(channel)) Mix_Volume(channel, mixVolume(volume));
}

bool MixerBackend::isPlaying(ChannelId channel) const {
  // The mixer counts a paused channel as playing, which is what the registry wants.
  if (!validChannel(channel) || Mix_Playing(channel) == 0) return false;
  const Slot& slot = slots_[static_cast<std::size_t>(channel)];
  if (!slot.stream) return true;
  if (slot.stream->failed() && !slot.reported) {
    slot.reported = true;
    std::fprintf(stderr, "sound: \"%s\" breaks off; it stops there\n", slot.stream->path().c_str());
  }
  return !slot.stream->ended();
}

std::size_t MixerBackend::decodedBytes() const {
  std::size_t bytes = 0;
  for (const auto& [id, sample] : samples_)
    if (sample.chunk) bytes += sample.chunk->alen;
  return bytes;
}

std::size_t MixerBackend::streamCount() const {
  return static_cast<std::size_t>(
      std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.stream != nullptr; }));
}

bool MixerBackend::isStreamed(SampleId sample) const {
  auto it = samples_.find(sample);
  return it != samples_.end() && it->second.streamed.has_value();
}

double MixerBackend::streamPosition(ChannelId channel) const {
  if (!validChannel(channel)) return -1;
  const Slot& slot = slots_[static_cast<std::size_t>(channel)];
  return slot.stream ? slot.stream->position() : -1;
}

}  // namespace rt
