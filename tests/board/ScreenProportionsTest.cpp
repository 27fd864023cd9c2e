/*
 * Checks the factor that corrects the height when the screen's proportions differ from the design
 * size, and the choice between English and Chinese frames by device language. Both rest on shared
 * state, so each test puts back what it changed.
 */
#include <gtest/gtest.h>

#include "glue/LocalizedClip.hpp"
#include "glue/iosAd.hpp"
#include "platform/device/DeviceInfo.hpp"
#include "platform/display/Timeline.hpp"

TEST(ScreenProportions, CorrectionFactorKeepsCirclesRound) {
  struct Case {
    double width, height, expected;
  };
  // The factor is the width ratio over the height ratio: for 480x800, 480/584 is 0.8219, 800/853
  // is 0.9379, and their quotient is 0.8764. Doubling both sides leaves it at 1.
  const Case cases[] = {{584, 853, 1},       {1168, 1706, 1},      {480, 800, 0.8764},
                        {720, 1280, 0.8216}, {1080, 1920, 0.8216}, {768, 1024, 1.0955}};
  for (const Case& c : cases)
    EXPECT_NEAR(iosAd::computeScaleYY(c.width, c.height, 584, 853), c.expected, 5e-5)
        << c.width << "x" << c.height;
  EXPECT_EQ(iosAd::computeScaleYY(584, 853, 584, 853), 1.0);
}

TEST(ScreenProportions, GameScaleSetsTheSharedFactor) {
  const double saved = iosAd::scaleYY;
  iosAd::gameScale(720, 1280, 584, 853);
  EXPECT_NEAR(iosAd::scaleYY, 0.8216, 5e-5);
  iosAd::scaleYY = saved;
}

TEST(Language, OnlySimplifiedChineseShowsTheChineseFrames) {
  struct Case {
    const char* code;
    const char* language;
    int frame;
  };
  // Only the full code zh-CN counts as Chinese; zh-TW, a bare zh and an empty code all fall back
  // to English.
  for (const Case c : {Case{"zh-CN", "cn", 2}, Case{"zh-TW", "en", 1}, Case{"zh", "en", 1},
                       Case{"en", "en", 1}, Case{"", "en", 1}}) {
    rt::DeviceInfo::shared().setLanguage(std::string(c.code));
    EXPECT_EQ(iosAd::getLanguageModel(), c.language) << c.code;
    auto timeline = std::make_shared<rt::Timeline>();
    timeline->totalFrames = 2;
    LocalizedClip clip(timeline);
    EXPECT_EQ(clip.currentFrame(), c.frame) << c.code;
    EXPECT_FALSE(clip.isPlaying());
  }
  rt::DeviceInfo::shared().reset();
}

namespace {
std::string chinese() { return "zh-CN"; }
}  // namespace

TEST(Language, AnotherSourceTakesThePlaceOfTheDeviceFacts) {
  rt::DeviceInfo::shared().setLanguage(std::string("en"));
  iosAd::setLanguageSource(&chinese);
  EXPECT_EQ(iosAd::getLanguageModel(), "cn");
  // A null source brings the device's own language back.
  iosAd::setLanguageSource(nullptr);
  EXPECT_EQ(iosAd::getLanguageModel(), "en");
  rt::DeviceInfo::shared().reset();
}
