/*
 * Reads the settings with a fallback at each level: without a readable JSON object all the
 * defaults stand, while a single entry of the wrong type keeps just its own default. shared()
 * finds the file, load() reads it and parse() interprets it.
 */
#include "platform/device/Settings.hpp"

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/device/AssetLocator.hpp"

namespace rt {

Settings Settings::parse(const std::string& text, const std::string& source) {
  Settings s;
  // The false turns exceptions off: broken text comes back as a discarded value, which the next
  // test catches.
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    std::fprintf(stderr, "settings: %s is not a JSON object; using the defaults\n", source.c_str());
    return s;
  }
  auto read = [&](const char* key, std::string& into) {
    auto it = doc.find(key);
    // A missing key keeps its default silently; only a value of the wrong type is logged.
    if (it == doc.end()) return;
    if (!it->is_string()) {
      std::fprintf(stderr, "settings: %s: \"%s\" is not a text; keeping its default\n", source.c_str(), key);
      return;
    }
    into = it->get<std::string>();
  };
  read("promotionServer", s.promotionServer);
  read("storeUrl", s.storeUrl);
  read("storeReviewPrefix", s.storeReviewPrefix);
  read("storeAppPrefix", s.storeAppPrefix);
  read("bannerAdUnit", s.bannerAdUnit);
  read("interstitialAdUnit", s.interstitialAdUnit);
  return s;
}

Settings Settings::load(const std::string& path) {
  std::ifstream in(path);
  if (!in) {
    std::fprintf(stderr, "settings: cannot read %s; using the defaults\n", path.c_str());
    return Settings{};
  }
  std::ostringstream text;
  text << in.rdbuf();
  return parse(text.str(), path);
}

const Settings& Settings::shared() {
  // Runs at the first call only, so later edits of the file are not seen until the program starts
  // again.
  static const Settings settings = [] {
    const auto path = AssetLocator::find("settings.json");
    if (!path) {
      std::fprintf(stderr, "settings: no settings.json among the assets; using the defaults\n");
      return Settings{};
    }
    return load(*path);
  }();
  return settings;
}

}  // namespace rt
