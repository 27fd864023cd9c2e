/*
 * Takes one sound through idle, playing and paused, holding a backend channel only outside idle.
 * The backend is given the sound's own volume times the shared master. A sound that has run out
 * stays in the playing state, and so ignores play, until poll or halt frees its channel.
 */
#include "platform/sound/SoundChannel.hpp"

#include <algorithm>

namespace rt {

SoundChannel::~SoundChannel() {
  // The channel goes before the sample, so it never outlives what it plays.
  halt();
  if (sample_) backend_.unload(sample_);
}

void SoundChannel::play(double volume, int repeats) {
  if (!sample_ || state_ == State::Playing) return;
  volume_ = std::clamp(volume, 0.0, 1.0);
  repeats_ = repeats;
  if (state_ == State::Paused) {
    // Goes on from the stopped position; the channel keeps the repeats it was started with.
    backend_.setVolume(channel_, volume_ * master_);
    backend_.resume(channel_);
    state_ = State::Playing;
    return;
  }
  channel_ = backend_.start(sample_, repeats, volume_ * master_);
  // A failed start leaves the state idle, so a later play tries again.
  if (channel_ >= 0) state_ = State::Playing;
}

void SoundChannel::stop() {
  if (state_ != State::Playing) return;
  backend_.pause(channel_);
  state_ = State::Paused;
}

void SoundChannel::setVolume(double volume) {
  volume_ = std::clamp(volume, 0.0, 1.0);
  if (channel_ >= 0) backend_.setVolume(channel_, volume_ * master_);
}

void SoundChannel::applyMaster() {
  if (channel_ >= 0) backend_.setVolume(channel_, volume_ * master_);
}

bool SoundChannel::poll() {
  if (state_ != State::Playing || backend_.isPlaying(channel_)) return false;
  halt();
  return true;
}

void SoundChannel::halt() {
  if (channel_ >= 0) backend_.halt(channel_);
  channel_ = -1;
  state_ = State::Idle;
}

std::optional<double> SoundChannel::getTweenProperty(std::string_view name) const {
  // The volume without the master, which setVolume multiplies in; a fade therefore never applies
  // the master twice.
  if (name == "volume") return volume_;
  return std::nullopt;
}

bool SoundChannel::setTweenProperty(std::string_view name, double value) {
  if (name != "volume") return false;
  setVolume(value);
  return true;
}

}  // namespace rt
