#pragma once
// One registered sound: its sample and, while it sounds or is stopped part-way, its channel.
// A Tweenable with the property "volume", so the registry's fades are ordinary tweens. Releasing
// it (destruction) silences the channel and frees the sample.
#include <string>

#include "platform/anim/Tweenable.hpp"
#include "platform/sound/SoundBackend.hpp"

namespace rt {

class SoundChannel : public Tweenable {
 public:
  enum class State { Idle, Playing, Paused };

  SoundChannel(SoundBackend& backend, const double& master, std::string key, SampleId sample)
      : backend_(backend), master_(master), key_(std::move(key)), sample_(sample) {}
  ~SoundChannel() override;
  SoundChannel(const SoundChannel&) = delete;
  SoundChannel& operator=(const SoundChannel&) = delete;

  const std::string& key() const { return key_; }
  State state() const { return state_; }
  bool sounding() const { return state_ == State::Playing; }
  int repeats() const { return repeats_; }
  double volume() const { return volume_; }
  ChannelId channel() const { return channel_; }

  // Plays from the start, or from where it was stopped; ignored while it sounds.
  void play(double volume, int repeats);
  // Falls silent and keeps its position.
  void stop();
  void setVolume(double volume);
  // Applies a changed master volume.
  void applyMaster();
  // Notes a sound that ran to its end; true if it just did.
  bool poll();
  // Silences and frees the channel (the sample stays loaded).
  void halt();

  std::optional<double> getTweenProperty(std::string_view name) const override;
  bool setTweenProperty(std::string_view name, double value) override;

 private:
  SoundBackend& backend_;
  const double& master_;
  std::string key_;
  SampleId sample_;
  ChannelId channel_ = -1;
  State state_ = State::Idle;
  int repeats_ = 0;
  double volume_ = 1;
};

}  // namespace rt
