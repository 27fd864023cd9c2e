#pragma once
// The platform glue's settings, from assets/settings.json: the promotion server's address, the
// store pages and the advertising unit identifiers. Missing or broken entries keep their
// defaults, with one log line; a broken file is no reason to stop the game.
#include <string>

namespace rt {

struct Settings {
  std::string promotionServer = "http://promotion.frostpop.invalid";
  std::string storeUrl = "https://store.example.invalid/apps/frostpop";
  std::string storeReviewPrefix = "https://store.example.invalid/reviews/";
  std::string storeAppPrefix = "https://store.example.invalid/apps/";
  std::string bannerAdUnit = "frostpop-banner-placeholder";
  std::string interstitialAdUnit = "frostpop-interstitial-placeholder";

  // Reads a settings file; the defaults for whatever it lacks.
  static Settings load(const std::string& path);
  static Settings parse(const std::string& json, const std::string& source = "settings");
  // The settings of the game, read once through the asset locator ("settings.json").
  static const Settings& shared();
};

}  // namespace rt
