#include "glue/iosAd.hpp"

#include "platform/device/DeviceInfo.hpp"

double iosAd::scaleYY = 1.0;

namespace {
iosAd::LanguageSource& languageSource() {
  static iosAd::LanguageSource source = nullptr;
  return source;
}
}  // namespace

double iosAd::computeScaleYY(double fullScreenWidth, double fullScreenHeight, double stageWidth,
                             double stageHeight) {
  const double hfac = fullScreenHeight / stageHeight;
  const double wfac = fullScreenWidth / stageWidth;
  if (wfac == hfac) return 1.0;
  return wfac / hfac;
}

void iosAd::gameScale(double fullScreenWidth, double fullScreenHeight, double stageWidth,
                      double stageHeight) {
  scaleYY = computeScaleYY(fullScreenWidth, fullScreenHeight, stageWidth, stageHeight);
}

std::string iosAd::languageFor(const std::string& code) { return code == "zh-CN" ? "cn" : "en"; }

std::string iosAd::getLanguageModel() {
  const LanguageSource source = languageSource();
  return languageFor(source ? source() : rt::DeviceInfo::shared().language());
}

void iosAd::setLanguageSource(LanguageSource source) { languageSource() = source; }
