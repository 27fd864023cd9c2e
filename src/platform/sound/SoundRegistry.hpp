#pragma once
// The registry of named sounds that the game's sound switchboard plays through. Each key has at
// most one channel: a request for a key that is sounding is ignored; stopping keeps the
// position and playing again goes on from it; a sound that runs to its end stops by itself.
// removeAll() empties the registry at once while the sounds that were playing fade out over
// FADE_SECONDS as tweens of the tweening engine, so the next screen can register the same keys.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/anim/Tweens.hpp"
#include "platform/sound/SoundBackend.hpp"
#include "platform/sound/SoundChannel.hpp"

namespace rt {

struct SoundInfo {
  std::string key;
  bool sounding;
  int repeats;  // as last asked for
};

class SoundRegistry {
 public:
  static constexpr double FADE_SECONDS = 0.4;
  static constexpr int FOREVER = 2147483647;  // the repeats of looped music

  SoundRegistry(SoundBackend& backend, Tweens& tweens);
  SoundRegistry(std::unique_ptr<SoundBackend> backend, Tweens& tweens);
  ~SoundRegistry();
  SoundRegistry(const SoundRegistry&) = delete;
  SoundRegistry& operator=(const SoundRegistry&) = delete;

  // The game's one registry: silent on the shared clock until the host installs its backend.
  static SoundRegistry& shared();
  // Gives the shared registry another backend; what it held is released first.
  static void useBackend(std::unique_ptr<SoundBackend> backend);

  // Registers a sound file under a key; false, and nothing changed, if the key is registered.
  // A file that cannot be read is reported once and leaves the key registered but silent.
  bool add(const std::string& key, const std::string& path);
  // Plays a key at a volume (0 to 1) with a number of repeats (0 plays once).
  void play(const std::string& key, double volume = 1, int repeats = 0);
  void stop(const std::string& key);
  bool has(const std::string& key) const;
  bool isSounding(const std::string& key) const;
  std::vector<SoundInfo> list() const;
  // Fades the sounding ones, releases the rest, and leaves the registry empty.
  void removeAll();
  // Sounds still fading after removeAll().
  std::size_t fadingCount() const { return fading_.size(); }

  // Notes the sounds that ran to their end, and ends the fades of those that did; once per
  // frame. (play, isSounding and list also look at the keys they answer for.)
  void update();

  void setMasterVolume(double volume);
  double masterVolume() const { return master_; }

  SoundBackend& backend() const { return *backend_; }

 private:
  void releaseFading(const SoundChannel* channel);

  std::unique_ptr<SoundBackend> ownedBackend_;
  SoundBackend* backend_;
  Tweens* tweens_;
  double master_ = 1;
  std::map<std::string, std::shared_ptr<SoundChannel>> sounds_;
  std::vector<std::shared_ptr<SoundChannel>> fading_;
  std::set<std::string> reported_;
};

}  // namespace rt
