/*
 * Plays an advertising service with a few flags and a small state machine: the interstitial goes
 * from None through Loading, Ready and Showing back to None. Requests are only noted when made;
 * update() settles them and then tells the listeners.
 */
#include "platform/device/LocalAdService.hpp"

namespace rt {

namespace {

std::unique_ptr<AdService>& sharedSlot() {
  static std::unique_ptr<AdService> service = std::make_unique<LocalAdService>();
  return service;
}

}  // namespace

AdService& AdService::shared() { return *sharedSlot(); }

void AdService::replaceShared(std::unique_ptr<AdService> service) {
  // Null puts a fresh LocalAdService in the slot, so shared() can dereference it without a test.
  // The old service is destroyed, and references to it must not be kept.
  sharedSlot() = service ? std::move(service) : std::make_unique<LocalAdService>();
}

void LocalAdService::setUnitIds(const std::string& banner, const std::string& interstitial) {
  bannerUnit_ = banner;
  interstitialUnit_ = interstitial;
}

void LocalAdService::showBanner() {
  ++bannerShows_;
  bannerShown_ = true;
  // A banner that has loaded once shows again without a new load. After a failed load, the next
  // call asks again.
  if (!bannerLoaded_) bannerPending_ = true;
}

void LocalAdService::hideBanner() { bannerShown_ = false; }

void LocalAdService::preloadInterstitial() {
  ++preloads_;
  // One interstitial at a time: a loaded or loading one is kept.
  if (interstitial_ == Interstitial::None) interstitial_ = Interstitial::Loading;
}

void LocalAdService::showInterstitial() {
  if (interstitial_ == Interstitial::Ready) interstitial_ = Interstitial::Showing;
}

void LocalAdService::dismissInterstitial() {
  if (interstitial_ != Interstitial::Showing) return;
  // Back to None before the dispatch, so a handler can preload the next one straight away.
  interstitial_ = Interstitial::None;
  interstitialDismissed.dispatch();
}

void LocalAdService::update() {
  // Both outcomes are decided before any notification runs, since the handlers ask for more.
  const bool bannerDue = bannerPending_;
  const bool interstitialDue = interstitial_ == Interstitial::Loading;
  // Cleared before the handlers run: a showBanner() made from bannerFailed then stays pending for
  // the next update().
  bannerPending_ = false;
  if (bannerDue) bannerLoaded_ = !failBanner_;
  if (interstitialDue) interstitial_ = failInterstitial_ ? Interstitial::None : Interstitial::Ready;
  if (bannerDue && failBanner_) bannerFailed.dispatch();
  if (interstitialDue) {
    if (failInterstitial_)
      interstitialFailed.dispatch();
    else
      interstitialLoaded.dispatch();
  }
}

AdRect LocalAdService::bannerRect(double stageWidth, double stageHeight) {
  // On an 800 x 600 stage this gives x 240 and y 550.
  return {(stageWidth - BANNER_WIDTH) / 2, stageHeight - BANNER_HEIGHT, BANNER_WIDTH, BANNER_HEIGHT};
}

}  // namespace rt
