#pragma once

#include <map>
#include <string>

// The game's one way to sound: each screen loads its group of keys into the sound registry;
// effects play once and music loops, each behind the player's switch.
class Sounds {
 public:
  using Group = std::map<std::string, std::string>;  // key -> asset
  // Screen group -> its keys and the asset behind each.
  static const std::map<std::string, Group> SOUND_GROUPS;

  static void load(const std::string& group);
  static void playSound(const std::string& key, double volume = 1);
  static void playMusic(const std::string& key);
  static void stopSound(const std::string& key);
  // Stops the effects that are sounding; looped music goes on.
  static void stopEffects();
  static void removeAllSounds();
  static bool hasSound(const std::string& key);

  static bool sounds() { return soundsOn; }
  static void setSounds(bool on) { soundsOn = on; }
  static bool music() { return musicOn; }
  static void setMusic(bool on) { musicOn = on; }

  // The file an asset is built into, relative to the asset folders.
  static std::string assetPath(const std::string& asset) { return "sounds/" + asset + ".wav"; }

 private:
  static bool soundsOn;
  static bool musicOn;
};
