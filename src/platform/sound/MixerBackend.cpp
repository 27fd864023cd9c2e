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
  open_ = true;
  used_.assign(static_cast<std::size_t>(Mix_AllocateChannels(16)), false);
}

MixerBackend::~MixerBackend() {
  if (open_) {
    Mix_HaltChannel(-1);
    for (auto& [id, chunk] : chunks_) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
  }
  if (startedAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

SampleId MixerBackend::load(const std::string& path) {
  if (!open_) return 0;
  Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
  if (!chunk) return 0;
  chunks_[++nextSample_] = chunk;
  return nextSample_;
}

void MixerBackend::unload(SampleId sample) {
  auto it = chunks_.find(sample);
  if (it == chunks_.end()) return;
  // A chunk must not be freed while a channel still plays it.
  for (std::size_t ch = 0; ch < used_.size(); ++ch)
    if (Mix_GetChunk(static_cast<int>(ch)) == it->second && Mix_Playing(static_cast<int>(ch))) {
      Mix_HaltChannel(static_cast<int>(ch));
      used_[ch] = false;
    }
  Mix_FreeChunk(it->second);
  chunks_.erase(it);
}

ChannelId MixerBackend::freeChannel() {
  for (std::size_t ch = 0; ch < used_.size(); ++ch)
    if (!used_[ch]) return static_cast<ChannelId>(ch);
  const int grown = Mix_AllocateChannels(static_cast<int>(used_.size() * 2));
  const std::size_t first = used_.size();
  used_.resize(static_cast<std::size_t>(grown), false);
  return first < used_.size() ? static_cast<ChannelId>(first) : -1;
}

ChannelId MixerBackend::start(SampleId sample, int repeats, double volume) {
  auto it = chunks_.find(sample);
  if (!open_ || it == chunks_.end()) return -1;
  const ChannelId ch = freeChannel();
  if (ch < 0) return -1;
  Mix_Volume(ch, mixVolume(volume));
  if (Mix_PlayChannel(ch, it->second, std::max(0, repeats)) < 0) return -1;
  used_[static_cast<std::size_t>(ch)] = true;
  return ch;
}

bool MixerBackend::validChannel(ChannelId channel) const {
  return open_ && channel >= 0 && static_cast<std::size_t>(channel) < used_.size() &&
         used_[static_cast<std::size_t>(channel)];
}

void MixerBackend::pause(ChannelId channel) {
  if (validChannel(channel)) Mix_Pause(channel);
}

void MixerBackend::resume(ChannelId channel) {
  if (validChannel(channel)) Mix_Resume(channel);
}

void MixerBackend::halt(ChannelId channel) {
  if (!validChannel(channel)) return;
  Mix_HaltChannel(channel);
  used_[static_cast<std::size_t>(channel)] = false;
}

void MixerBackend::setVolume(ChannelId channel, double volume) {
  if (validChannel(channel)) Mix_Volume(channel, mixVolume(volume));
}

bool MixerBackend::isPlaying(ChannelId channel) const {
  // The mixer counts a paused channel as playing, which is what the registry wants.
  return validChannel(channel) && Mix_Playing(channel) != 0;
}

}  // namespace rt
