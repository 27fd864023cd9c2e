/*
 * Checks a local ad service in which requests are only noted and then answered by update, which
 * stands for one frame. Banner and interstitial each go from requested to loaded or failed, and
 * signals tell the listeners. Since answers come only from update, each test controls exactly when
 * they arrive.
 */
#include <gtest/gtest.h>

#include "platform/device/LocalAdService.hpp"

namespace {

using Inter = rt::LocalAdService::Interstitial;

TEST(LocalAdService, BannerShowsAfterItLoadsAndHides) {
  rt::LocalAdService ads;
  ads.setUnitIds("banner-id", "inter-id");
  EXPECT_EQ(ads.bannerUnit(), "banner-id");
  ads.showBanner();
  EXPECT_FALSE(ads.bannerVisible());
  ads.update();
  EXPECT_TRUE(ads.bannerVisible());
  ads.hideBanner();
  EXPECT_FALSE(ads.bannerVisible());
  ads.showBanner();
  EXPECT_TRUE(ads.bannerVisible()) << "loaded once, shown again at once";
  // Centred at the bottom: x is (584 - 320) / 2 = 132 and y is 853 - 50 = 803.
  const rt::AdRect r = rt::LocalAdService::bannerRect(584, 853);
  EXPECT_DOUBLE_EQ(r.x, 132);
  EXPECT_DOUBLE_EQ(r.y, 803);
  EXPECT_DOUBLE_EQ(r.width, 320);
  EXPECT_DOUBLE_EQ(r.height, 50);
}

TEST(LocalAdService, InterstitialLoadsShowsAndIsDismissed) {
  rt::LocalAdService ads;
  std::string log;
  ads.interstitialLoaded.add([&] { log += "loaded "; });
  ads.interstitialDismissed.add([&] { log += "dismissed "; });
  ads.showInterstitial();
  EXPECT_EQ(ads.interstitialState(), Inter::None) << "a request with none loaded is dropped";
  ads.preloadInterstitial();
  // A second request while the first is pending brings no second "loaded", even after two updates.
  // In the same way only the first dismissal reports.
  ads.preloadInterstitial();
  EXPECT_FALSE(ads.isInterstitialReady());
  ads.update();
  ads.update();
  EXPECT_TRUE(ads.isInterstitialReady());
  EXPECT_EQ(log, "loaded ");
  ads.showInterstitial();
  EXPECT_TRUE(ads.interstitialShowing());
  ads.dismissInterstitial();
  ads.dismissInterstitial();
  EXPECT_EQ(log, "loaded dismissed ");
  EXPECT_EQ(ads.interstitialState(), Inter::None);
}

// The glue retries at once on every failure; the stand-in answers each retry a frame later, so
// the retries never recurse.
TEST(LocalAdService, FailuresAreNotifiedOncePerFrameAndRetriesWait) {
  rt::LocalAdService ads;
  int bannerFails = 0, interFails = 0;
  ads.bannerFailed.add([&] {
    ++bannerFails;
    ads.showBanner();
  });
  ads.interstitialFailed.add([&] {
    ++interFails;
    ads.preloadInterstitial();
  });
  ads.setFailing(true, true);
  ads.showBanner();
  ads.preloadInterstitial();
  // Each update fails the pending request, and the handler files a new one for the next update, so
  // three frames give three failures of each kind.
  for (int frame = 0; frame < 3; ++frame) ads.update();
  EXPECT_EQ(bannerFails, 3);
  EXPECT_EQ(interFails, 3);
  EXPECT_FALSE(ads.bannerVisible());
  ads.setFailing(false, false);
  ads.update();
  EXPECT_TRUE(ads.bannerVisible());
  EXPECT_TRUE(ads.isInterstitialReady());
  // One direct preload plus three from the failure handler. The last of them is still pending when
  // failing is switched off, and the next update fulfils it.
  EXPECT_EQ(ads.preloadCount(), 4);
}

}  // namespace
