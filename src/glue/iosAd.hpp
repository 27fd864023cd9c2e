#pragma once
// The platform glue's answers that the board, the play screen and the two-language layouts read:
// the vertical correction factor of the stretched stage and the player's language.
#include <string>

class iosAd {
 public:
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
  // The device's language, read afresh at each call.
  static std::string getLanguageModel();
  // Where the language code comes from: the device facts unless another source is set.
  using LanguageSource = std::string (*)();
  static void setLanguageSource(LanguageSource source);

  // Statistics hooks of a level's end, and the full-screen advertisement (1 shows one if ready).
  static void finishLevel(const std::string& levelID = "");
  static void failLevel(const std::string& levelID = "");
  static void showADFullAd(int num = 1);
  // Opens the game's own store page.
  static void goCom();
};
