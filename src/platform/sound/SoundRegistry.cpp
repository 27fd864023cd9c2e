/*
 * Keeps sound channels under string keys and forwards requests to them. A channel sits in the map
 * while its key is registered; removeAll() moves the sounding ones to the fading list, where they
 * stay until their volume tween completes or update() sees them end. Several queries poll a
 * channel before they answer, so an end between two updates is noticed.
 */
#include "platform/sound/SoundRegistry.hpp"

#include <algorithm>
#include <cstdio>

#include "platform/anim/Anim.hpp"
#include "platform/sound/SilentBackend.hpp"

namespace rt {

SoundRegistry::SoundRegistry(SoundBackend& backend, Tweens& tweens) : backend_(&backend), tweens_(&tweens) {}

// ownedBackend_ is declared before backend_, so it is filled by the move before get() reads it;
// swapping the two members would leave backend_ null.
SoundRegistry::SoundRegistry(std::unique_ptr<SoundBackend> backend, Tweens& tweens)
    : ownedBackend_(std::move(backend)), backend_(ownedBackend_.get()), tweens_(&tweens) {}

SoundRegistry::~SoundRegistry() {
  // Channels go before the backend they play on.
  sounds_.clear();
  fading_.clear();
}

SoundRegistry& SoundRegistry::shared() {
  // Built at the first call, so Anim's clock and tweens are first asked for here.
  static SoundRegistry registry(std::make_unique<SilentBackend>(Anim::clock()), Anim::tweens());
  return registry;
}

void SoundRegistry::useBackend(std::unique_ptr<SoundBackend> backend) {
  SoundRegistry& r = shared();
  r.sounds_.clear();
  r.fading_.clear();
  // master_ and reported_ carry over: the new backend's channels start at the old master volume.
  r.ownedBackend_ = std::move(backend);
  r.backend_ = r.ownedBackend_.get();
}

bool SoundRegistry::add(const std::string& key, const std::string& path) {
  if (sounds_.count(key)) return false;
  const SampleId sample = backend_->load(path);
  // insert() reports success just once per path, so a second key with the same unreadable path
  // gets its silent channel without another line.
  if (!sample && reported_.insert(path).second)
    std::fprintf(stderr, "sound: cannot read \"%s\" for \"%s\"; it stays silent\n", path.c_str(),
                 key.c_str());
  sounds_[key] = std::make_shared<SoundChannel>(*backend_, master_, key, sample);
  return true;
}

void SoundRegistry::play(const std::string& key, double volume, int repeats) {
  auto it = sounds_.find(key);
  if (it == sounds_.end()) return;
  it->second->poll();  // a sound that has ended since the last update may start again
  it->second->play(volume, repeats);
}

void SoundRegistry::stop(const std::string& key) {
  auto it = sounds_.find(key);
  if (it != sounds_.end()) it->second->stop();
}

bool SoundRegistry::has(const std::string& key) const { return sounds_.count(key) > 0; }

bool SoundRegistry::isSounding(const std::string& key) const {
  auto it = sounds_.find(key);
  if (it == sounds_.end()) return false;
  it->second->poll();
  return it->second->sounding();
}

std::vector<SoundInfo> SoundRegistry::list() const {
  std::vector<SoundInfo> out;
  for (const auto& [key, sound] : sounds_) {
    sound->poll();
    out.push_back({key, sound->sounding(), sound->repeats()});
  }
  return out;
}

void SoundRegistry::removeAll() {
  auto sounds = std::move(sounds_);
  // A moved-from map may hold anything, so clear() makes it certainly empty.
  sounds_.clear();
  for (auto& [key, sound] : sounds) {
    if (!sound->sounding()) continue;  // released with the map below
    fading_.push_back(sound);
    const SoundChannel* raw = sound.get();
    // The callback captures a bare pointer, used only to find the entry in fading_, so it is no
    // further owner.
    tweens_->to(
        sound, FADE_SECONDS, {{"volume", 0}},
        TweenOptions().ease(Ease::linear()).onComplete([this, raw] { releaseFading(raw); }).owner(sound));
  }
}

void SoundRegistry::releaseFading(const SoundChannel* channel) {
  std::erase_if(fading_, [channel](const std::shared_ptr<SoundChannel>& c) { return c.get() == channel; });
}

void SoundRegistry::update() {
  for (auto& [key, sound] : sounds_) sound->poll();
  // A fading sound that ends by itself needs no more fading.
  std::vector<const SoundChannel*> ended;
  for (auto& sound : fading_)
    if (sound->poll()) ended.push_back(sound.get());
  // A second loop, because releaseFading() erases from fading_ and would upset the loop above. The
  // tween is killed first, while fading_ still keeps the channel alive.
  for (const SoundChannel* c : ended) {
    tweens_->killTweensOf(c);
    releaseFading(c);
  }
}

void SoundRegistry::setMasterVolume(double volume) {
  // A request for 1.5 becomes 1 and a negative one 0. Fading channels follow the new master too.
  master_ = std::clamp(volume, 0.0, 1.0);
  for (auto& [key, sound] : sounds_) sound->applyMaster();
  for (auto& sound : fading_) sound->applyMaster();
}

}  // namespace rt
