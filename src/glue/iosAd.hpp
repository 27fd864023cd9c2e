#pragma once
// The platform glue: where the game meets the device and the advertising service. One instance,
// made by the game's set-up with Main and added as Main's last child, sets up the banner and the
// interstitial, the application's lifecycle handlers and the stage's vertical correction factor;
// everything else is static so that any screen reaches it without holding the instance.
#include <memory>
#include <string>

#include "platform/display/Sprite.hpp"

class iosAd : public rt::Sprite {
 public:
  // Measures the stage that M stands on (exact-fit scaling already in force) and starts the ads.
  explicit iosAd(std::shared_ptr<rt::DisplayObject> M);
  ~iosAd() override;
  iosAd(const iosAd&) = delete;
  iosAd& operator=(const iosAd&) = delete;

  // --- screen proportions and language ---
  // 1 until the glue has measured the screen; then the factor that keeps circles round.
  static double scaleYY;

  // The correction for a screen of that size under a stage of that size stretched to fit it.
  static double computeScaleYY(double fullScreenWidth, double fullScreenHeight, double stageWidth,
                               double stageHeight);
  // Measures once and sets scaleYY.
  static void gameScale(double fullScreenWidth, double fullScreenHeight, double stageWidth,
                        double stageHeight);

  // "cn" for the code "zh-CN" exactly, "en" for every other code.
  static std::string languageFor(const std::string& code);
  // The device's language (the device facts' code), read afresh at each call.
  static std::string getLanguageModel();
  // Where the language code comes from: the device facts unless another source is set.
  using LanguageSource = std::string (*)();
  static void setLanguageSource(LanguageSource source);

  // --- advertising, store page and hooks ---
  // The game's own page in the application store (a setting).
  static std::string STORE_URL();
  // 0 hides the banner; any other value shows it and preloads an interstitial.
  static void hideAdmob(int num = 1);
  // 1 shows the interstitial when one is ready; other values do nothing.
  static void showADFullAd(int num = 1);
  static void showInterstitial();
  // Hands the address to the platform's browser or store.
  static void rate(const std::string& url);
  static void goCom();
  // Statistics hooks: accepted and not acted on.
  static void startLevel(const std::string& levelID = "");
  static void finishLevel(const std::string& levelID = "");
  static void failLevel(const std::string& levelID = "");
  static void onMenuOpened();
  static void onLevelMapOpened();

  // Whether this instance registered the application's lifecycle handlers (ARM devices only).
  bool lifecycleHandled() const { return lifecycle_; }

 private:
  void createAd();
  void gameScale();
  void handleActivate();
  void handleDeactivate();
  void handleKeys(int key);
  void onInterstitialFailed();
  void onBannerFailed();
  void onInterstitialDismissed();
  void onInterstitialLoaded() {}

  std::weak_ptr<rt::DisplayObject> M;
  bool lifecycle_ = false;
};
