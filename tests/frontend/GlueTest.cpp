// The platform glue: lifecycle handlers only where the processor is "ARM", the banner and the
// interstitial through the advertising stand-in with their retries, the store page, the
// correction factor measured from the stage, and the two-language clips.
#include <gtest/gtest.h>

#include "Art.hpp"
#include "Screens.hpp"
#include "glue/LocalizedClip.hpp"
#include "glue/iosAd.hpp"
#include "platform/device/Lifecycle.hpp"
#include "platform/device/Settings.hpp"
#include "platform/sound/SoundRegistry.hpp"

namespace {

// Lifecycle, master volume and the correction factor are shared by the whole process, so they are
// put back both before and after each test.
class Glue : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    rt::Lifecycle::shared().reset();
    rt::SoundRegistry::shared().setMasterVolume(1);
    // The glue is added below main, so main must be on the stage for the glue to measure it.
    stage->addChild(main);
  }
  void TearDown() override {
    rt::Lifecycle::shared().reset();
    rt::SoundRegistry::shared().setMasterVolume(1);
    // CorrectionFactorFromTheStage can leave a factor other than 1 behind if it stops early, which
    // would reach later tests.
    iosAd::scaleYY = 1;
    ScreenTest::TearDown();
  }
  std::shared_ptr<iosAd> make(const char* arch) {
    // Set before the glue is made, because the glue decides from it whether to register its
    // handlers.
    rt::DeviceInfo::shared().setCpuArchitecture(std::string(arch));
    auto glue = std::make_shared<iosAd>(main);
    main->addChild(glue);
    return glue;
  }
  std::shared_ptr<rt::Sprite> main = std::make_shared<rt::Sprite>();
};

TEST_F(Glue, ArmDeviceMutesInTheBackgroundAndLeavesOnBack) {
  auto glue = make("ARM");
  EXPECT_TRUE(glue->lifecycleHandled());
  auto& life = rt::Lifecycle::shared();
  auto& sound = rt::SoundRegistry::shared();
  life.notifyDeactivate();
  EXPECT_EQ(sound.masterVolume(), 0);
  EXPECT_FALSE(life.exitRequested()) << "nothing stops in the background";
  life.notifyActivate();
  EXPECT_EQ(sound.masterVolume(), 1);
  EXPECT_TRUE(life.keepAwake());
  // An ordinary key comes first, to show that only the back key asks to leave.
  life.notifyKeyDown('a');
  EXPECT_FALSE(life.exitRequested());
  life.notifyKeyDown(rt::Lifecycle::BACK_KEY);
  EXPECT_TRUE(life.exitRequested());
}

TEST_F(Glue, OtherProcessorsRegisterNothing) {
  auto glue = make("x86");
  EXPECT_FALSE(glue->lifecycleHandled());
  auto& life = rt::Lifecycle::shared();
  life.notifyDeactivate();
  EXPECT_EQ(rt::SoundRegistry::shared().masterVolume(), 1);
  life.notifyActivate();
  EXPECT_FALSE(life.keepAwake());
  life.notifyKeyDown(rt::Lifecycle::BACK_KEY);
  EXPECT_FALSE(life.exitRequested());
}

TEST_F(Glue, HandlersGoWithTheGlue) {
  auto glue = make("ARM");
  // Both the parent's reference and the test's own are dropped, so the glue is gone. A handler
  // left behind would set the volume to 0 on the next line.
  main->removeChild(glue);
  glue.reset();
  rt::Lifecycle::shared().notifyDeactivate();
  EXPECT_EQ(rt::SoundRegistry::shared().masterVolume(), 1);
}

TEST_F(Glue, BannerAndInterstitial) {
  auto glue = make("x86");
  EXPECT_EQ(ads().bannerUnit(), rt::Settings::shared().bannerAdUnit);
  EXPECT_EQ(ads().interstitialUnit(), rt::Settings::shared().interstitialAdUnit);
  EXPECT_TRUE(ads().bannerRequested());
  ads().update();
  EXPECT_TRUE(ads().bannerVisible());
  EXPECT_TRUE(ads().isInterstitialReady());

  // The argument switches: 0 shows nothing even though an interstitial is ready, 1 shows it.
  iosAd::showADFullAd(0);
  EXPECT_FALSE(ads().interstitialShowing());
  iosAd::showADFullAd(1);
  EXPECT_TRUE(ads().interstitialShowing());
  const int preloads = ads().preloadCount();
  ads().dismissInterstitial();
  EXPECT_EQ(ads().preloadCount(), preloads + 1) << "the next one is preloaded";
  iosAd::showADFullAd(1);  // still loading: dropped, not queued
  // This completes the load. A request that had been queued would show its interstitial now.
  ads().update();
  EXPECT_FALSE(ads().interstitialShowing());

  iosAd::hideAdmob(0);
  EXPECT_FALSE(ads().bannerRequested());
  for (int num : {1, 2}) {
    // Despite the name, 0 hides the banner while 1 and 2 ask for it and preload an interstitial.
    // Hiding first in each round makes sure the request seen below comes from num.
    iosAd::hideAdmob(0);
    const int before = ads().preloadCount();
    iosAd::hideAdmob(num);
    EXPECT_TRUE(ads().bannerRequested()) << num;
    EXPECT_EQ(ads().preloadCount(), before + 1) << num;
  }
}

TEST_F(Glue, FailedLoadsAreRetriedAtOnce) {
  // Set before the glue is made, so its very first loads fail.
  ads().setFailing(true, true);
  auto glue = make("x86");
  const int shows = ads().bannerShowCount();
  const int preloads = ads().preloadCount();
  // The failures arrive in this update and each sets off exactly one new request within it, so
  // both counts rise by one, not more.
  ads().update();
  EXPECT_EQ(ads().bannerShowCount(), shows + 1);
  EXPECT_EQ(ads().preloadCount(), preloads + 1);
  ads().setFailing(false, false);
  ads().update();
  EXPECT_TRUE(ads().bannerVisible());
  EXPECT_TRUE(ads().isInterstitialReady());
}

TEST_F(Glue, RateOpensTheGamesStorePage) {
  iosAd::goCom();
  EXPECT_EQ(urls->opened, std::vector<std::string>{rt::Settings::shared().storeUrl});
}

TEST_F(Glue, CorrectionFactorFromTheStage) {
  stage->setScreenSize(480, 800);
  make("x86");
  // The value equals the screen's width over height divided by that of 1168 x 1706: 0.6 / 0.6846 =
  // 0.8764. The second size has that very ratio and so gives 1.
  EXPECT_NEAR(iosAd::scaleYY, 0.8764, 0.00005);
  stage->setScreenSize(1168, 1706);
  make("x86");
  EXPECT_EQ(iosAd::scaleYY, 1);
}

TEST_F(Glue, LocalizedClipFrames) {
  struct Case {
    const char* code;
    int frame;
  };
  // Only the exact code zh-CN selects frame 2; the other Chinese codes get frame 1 like any other
  // language.
  for (const Case& c : {Case{"zh-CN", 2}, Case{"zh-TW", 1}, Case{"zh", 1}, Case{"en-US", 1}, Case{"de", 1}}) {
    rt::DeviceInfo::shared().setLanguage(std::string(c.code));
    auto clip = art().createAs<LocalizedClip>("BuyBallsPopup");
    ASSERT_TRUE(clip) << c.code;
    EXPECT_EQ(clip->currentFrame(), c.frame) << c.code;
    // The button inside the popup is localized too and picks its frame by itself.
    auto button = std::dynamic_pointer_cast<LocalizedClip>(clip->getChildByName("buy_btn"));
    ASSERT_TRUE(button) << c.code;
    EXPECT_EQ(button->currentFrame(), c.frame) << c.code;
    // A clip keeps the frame it was made with.
    rt::DeviceInfo::shared().setLanguage(std::string(c.frame == 2 ? "en-US" : "zh-CN"));
    // The device language is now the opposite one, so a clip that read it again, or one that went
    // on playing, would change frame here.
    clip->advanceFrame();
    EXPECT_EQ(clip->currentFrame(), c.frame) << c.code;
  }
}

}  // namespace
