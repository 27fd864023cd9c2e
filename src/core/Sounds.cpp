/*
 * Maps short sound keys to wav files and passes play and stop requests on to the shared sound
 * registry. load registers one screen's group; effects and music are then played by key, and a
 * request is dropped while its switch is off. The switches are read at the moment of playing, so
 * turning one off does not stop what already sounds.
 */
#include "core/Sounds.hpp"

#include "platform/device/AssetLocator.hpp"
#include "platform/sound/SoundRegistry.hpp"

bool Sounds::soundsOn = true;
bool Sounds::musicOn = true;

// The key "music" stands for a different asset in menu, end and level, so what it plays depends on
// the loaded group.
const std::map<std::string, Sounds::Group> Sounds::SOUND_GROUPS = {
    {"menu", {{"btn_down", "ButtonDownSound"}, {"btn_over", "ButtonOverSound"}, {"music", "MenuMusic"}}},
    {"end", {{"music", "EndMusic"}}},
    {"level",
     {{"btn_down", "ButtonDownSound"},
      {"btn_over", "ButtonOverSound"},
      {"level_down", "LevelDownSound"},
      {"level_over", "LevelOverSound"},
      {"level_error", "LevelErrorSound"},
      {"music", "MapMusic"}}},
    {"game",
     {{"shot", "ShotSound"},
      {"bonus", "BonusSound"},
      {"bonus.use", "BonusUseSound"},
      {"freeze1", "Freeze1Sound"},
      {"freeze2", "Freeze2Sound"},
      {"wind", "WindSound"},
      {"thaw", "ThawSound"},
      {"break", "BreakSound"},
      {"rope", "RopeSound"},
      {"empty", "EmptySound"},
      {"belowline", "BelowLineSound"},
      {"wall.hit", "WallHitSound"},
      {"wall.glue", "WallGlueSound"},
      {"ball.hit", "BallHitSound"},
      {"combo", "ComboSound"},
      {"t.fall", "TemperatureFallSound"},
      {"t.rise", "TemperatureRiseSound"},
      {"hot", "HotSound"},
      {"cold", "ColdSound"},
      {"danger", "DangerSound"},
      {"happy", "HappySound"},
      {"btn_down", "ButtonDownSound"},
      {"btn_over", "ButtonOverSound"},
      {"tick", "TickSound"},
      {"gold", "GoldSound"},
      {"silver", "SilverSound"},
      {"defeat", "DefeatSound"},
      {"victory", "VictorySound"},
      {"music1", "GameMusic1"},
      {"music2", "GameMusic2"}}},
};

void Sounds::load(const std::string& group) {
  auto it = SOUND_GROUPS.find(group);
  // An unknown group registers nothing.
  if (it == SOUND_GROUPS.end()) return;
  auto& registry = rt::SoundRegistry::shared();
  for (const auto& [key, asset] : it->second) {
    // "ButtonDownSound" becomes "sounds/ButtonDownSound.wav"; if the locator finds no such file,
    // the relative path itself is registered.
    const std::string relative = assetPath(asset);
    // A file that is missing is reported by the registry, and the key stays silent.
    registry.add(key, rt::AssetLocator::find(relative).value_or(relative));
  }
}

void Sounds::playSound(const std::string& key, double volume) {
  if (soundsOn) rt::SoundRegistry::shared().play(key, volume, 0);
}

void Sounds::playMusic(const std::string& key) {
  if (musicOn) rt::SoundRegistry::shared().play(key, 1, rt::SoundRegistry::FOREVER);
}

void Sounds::stopSound(const std::string& key) { rt::SoundRegistry::shared().stop(key); }

void Sounds::stopEffects() {
  auto& registry = rt::SoundRegistry::shared();
  // playSound starts effects with 0 repeats and playMusic passes FOREVER, so the repeat count
  // alone separates effects from music, without a list of keys.
  for (const auto& info : registry.list())
    if (info.sounding && info.repeats <= 1) registry.stop(info.key);
}

void Sounds::removeAllSounds() { rt::SoundRegistry::shared().removeAll(); }

bool Sounds::hasSound(const std::string& key) { return rt::SoundRegistry::shared().has(key); }
