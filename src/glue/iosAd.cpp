/*
 * Connects the shared lifecycle and advertising services to handlers on one instance, and gives
 * screens static calls for language, ads and the store page. The constructor registers the
 * handlers and starts the ads before it measures the stage; the destructor takes every handler off
 * again. The vertical factor and the language source are static, so they outlast the instance.
 */
#include "glue/iosAd.hpp"

#include "platform/device/AdService.hpp"
#include "platform/device/DeviceInfo.hpp"
#include "platform/device/Lifecycle.hpp"
#include "platform/device/Settings.hpp"
#include "platform/device/UrlOpener.hpp"
#include "platform/display/Stage.hpp"
#include "platform/sound/SoundRegistry.hpp"

double iosAd::scaleYY = 1.0;

// Main is held weakly: it owns this sprite as a child, and a strong pointer back would keep both
// alive for good.
iosAd::iosAd(std::shared_ptr<rt::DisplayObject> main) : M(main) {
  setMouseEnabled(false);
  createAd();
  gameScale();
}

// The shared services can outlive this object, and a handler left behind would be called on freed
// memory. Removal also runs for lifecycle handlers that were never added.
iosAd::~iosAd() {
  auto& life = rt::Lifecycle::shared();
  life.activated.removeAllOf(this);
  life.deactivated.removeAllOf(this);
  life.keyDown.removeAllOf(this);
  auto& ads = rt::AdService::shared();
  ads.interstitialFailed.removeAllOf(this);
  ads.bannerFailed.removeAllOf(this);
  ads.interstitialDismissed.removeAllOf(this);
  ads.interstitialLoaded.removeAllOf(this);
}

void iosAd::createAd() {
  // On other processors the back key, the background muting and the keep-awake request are not
  // handled here.
  if (rt::DeviceInfo::shared().cpuArchitecture() == "ARM") {
    auto& life = rt::Lifecycle::shared();
    life.activated.add(this, &iosAd::handleActivate);
    life.deactivated.add(this, &iosAd::handleDeactivate);
    life.keyDown.add(this, &iosAd::handleKeys);
    lifecycle_ = true;
  }
  const rt::Settings& settings = rt::Settings::shared();
  auto& ads = rt::AdService::shared();
  // The unit ids go in before the first banner and interstitial are asked for.
  ads.setUnitIds(settings.bannerAdUnit, settings.interstitialAdUnit);
  ads.showBanner();
  ads.preloadInterstitial();
  ads.interstitialFailed.add(this, &iosAd::onInterstitialFailed);
  ads.bannerFailed.add(this, &iosAd::onBannerFailed);
  ads.interstitialDismissed.add(this, &iosAd::onInterstitialDismissed);
  ads.interstitialLoaded.add(this, &iosAd::onInterstitialLoaded);
}

void iosAd::gameScale() {
  auto main = M.lock();
  auto stage = main ? main->stage() : nullptr;
  // With Main gone or not yet on a stage, scaleYY keeps its earlier value.
  if (!stage) return;
  gameScale(stage->fullScreenWidth(), stage->fullScreenHeight(), stage->stageWidth(), stage->stageHeight());
}

double iosAd::computeScaleYY(double fullScreenWidth, double fullScreenHeight, double stageWidth,
                             double stageHeight) {
  // A 960 x 1280 screen under a 480 x 800 stage stretches by 2 across and 1.6 down, so the result
  // is 2 / 1.6 = 1.25; drawing 1.25 times as tall makes up the difference. The stage's sides must
  // not be zero.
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

namespace {
iosAd::LanguageSource& languageSource() {
  // A local static is ready at the first call, whatever order other statics are built in. Null
  // stands for the device's own language, so setting null restores it.
  static iosAd::LanguageSource source = nullptr;
  return source;
}
}  // namespace

std::string iosAd::getLanguageModel() {
  const LanguageSource source = languageSource();
  return languageFor(source ? source() : rt::DeviceInfo::shared().language());
}

void iosAd::setLanguageSource(LanguageSource source) { languageSource() = source; }

std::string iosAd::STORE_URL() { return rt::Settings::shared().storeUrl; }

void iosAd::hideAdmob(int num) {
  auto& ads = rt::AdService::shared();
  if (num == 0) {
    ads.hideBanner();
    return;
  }
  // Asks for the next interstitial as well, so a later showInterstitial can find one ready.
  ads.showBanner();
  ads.preloadInterstitial();
}

void iosAd::showADFullAd(int num) {
  if (num == 1) showInterstitial();
}

void iosAd::showInterstitial() {
  auto& ads = rt::AdService::shared();
  // Nothing is queued when no interstitial is ready: the request is simply dropped.
  if (ads.isInterstitialReady()) ads.showInterstitial();
}

void iosAd::rate(const std::string& url) { rt::UrlOpener::shared().open(url); }

void iosAd::goCom() { rate(STORE_URL()); }

void iosAd::startLevel(const std::string&) {}
void iosAd::finishLevel(const std::string&) {}
void iosAd::failLevel(const std::string&) {}
void iosAd::onMenuOpened() {}
void iosAd::onLevelMapOpened() {}

void iosAd::handleActivate() {
  rt::Lifecycle::shared().setKeepAwake(true);
  // Undoes the muting of handleDeactivate, so sounds still running are heard again.
  rt::SoundRegistry::shared().setMasterVolume(1);
}

// Sounds go on silently: nothing is stopped or paused in the background.
void iosAd::handleDeactivate() { rt::SoundRegistry::shared().setMasterVolume(0); }

void iosAd::handleKeys(int key) {
  // Back leaves the application from whichever screen is up; other keys are ignored.
  if (key == rt::Lifecycle::BACK_KEY) rt::Lifecycle::shared().exit();
}

void iosAd::onInterstitialFailed() { rt::AdService::shared().preloadInterstitial(); }

void iosAd::onBannerFailed() { rt::AdService::shared().showBanner(); }

// The one just shown is used up, so its successor is requested now.
void iosAd::onInterstitialDismissed() { rt::AdService::shared().preloadInterstitial(); }
