#pragma once
// The desktop's stand-in for the advertising service. There are no real advertisements: the
// banner is a plain strip of BANNER_WIDTH x BANNER_HEIGHT stage pixels at the bottom centre
// and the interstitial a full-screen panel with a close control, both drawn by the host in its
// overlay from the state this class keeps. Loads finish at the next update() (a frame later),
// as a real service's would arrive later; failures can be switched on to exercise the retries.
#include "platform/device/AdService.hpp"

namespace rt {

struct AdRect {
  double x, y, width, height;
};

class LocalAdService : public AdService {
 public:
  static constexpr double BANNER_WIDTH = 320;
  static constexpr double BANNER_HEIGHT = 50;

  enum class Interstitial { None, Loading, Ready, Showing };

  void setUnitIds(const std::string& banner, const std::string& interstitial) override;
  void showBanner() override;
  void hideBanner() override;
  void preloadInterstitial() override;
  bool isInterstitialReady() const override { return interstitial_ == Interstitial::Ready; }
  void showInterstitial() override;

  // Called once a frame by the host: finishes pending loads and raises their notifications.
  void update();
  // The player closed the panel (the host's close control).
  void dismissInterstitial();

  // For the host's drawing and for tests.
  bool bannerVisible() const { return bannerShown_ && bannerLoaded_; }
  bool bannerRequested() const { return bannerShown_; }
  Interstitial interstitialState() const { return interstitial_; }
  bool interstitialShowing() const { return interstitial_ == Interstitial::Showing; }
  // Where the banner stands on a stage of that size: bottom centre.
  static AdRect bannerRect(double stageWidth, double stageHeight);
  const std::string& bannerUnit() const { return bannerUnit_; }
  const std::string& interstitialUnit() const { return interstitialUnit_; }
  int preloadCount() const { return preloads_; }
  int bannerShowCount() const { return bannerShows_; }

  // Makes every following load fail (or succeed again).
  void setFailing(bool banner, bool interstitial) {
    failBanner_ = banner;
    failInterstitial_ = interstitial;
  }

 private:
  std::string bannerUnit_;
  std::string interstitialUnit_;
  bool bannerShown_ = false;
  bool bannerLoaded_ = false;
  bool bannerPending_ = false;
  Interstitial interstitial_ = Interstitial::None;
  bool failBanner_ = false;
  bool failInterstitial_ = false;
  int preloads_ = 0;
  int bannerShows_ = 0;
};

}  // namespace rt
