#pragma once
// The advertising service the game's platform glue talks to: one banner and one interstitial,
// with their unit identifiers, and four notifications. Everything arrives on the main thread.
#include <memory>
#include <string>

#include "platform/signal/Signal.hpp"

namespace rt {

class AdService {
 public:
  virtual ~AdService() = default;

  // The game's one service: the local stand-in unless replaced.
  static AdService& shared();
  // Replaces the shared service (tests); nullptr puts a fresh stand-in back.
  static void replaceShared(std::unique_ptr<AdService> service);

  virtual void setUnitIds(const std::string& banner, const std::string& interstitial) = 0;
  // A banner of the standard size at the bottom centre of the screen.
  virtual void showBanner() = 0;
  virtual void hideBanner() = 0;
  virtual void preloadInterstitial() = 0;
  virtual bool isInterstitialReady() const = 0;
  // Shows the loaded interstitial; nothing when none is ready.
  virtual void showInterstitial() = 0;

  Signal<> bannerFailed;
  Signal<> interstitialFailed;
  Signal<> interstitialLoaded;
  Signal<> interstitialDismissed;
};

}  // namespace rt
