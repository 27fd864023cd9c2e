// The headless host: virtual time by the stage's frame rate, pointer input, the ad overlay and
// shots.
#include <cairo.h>
#include <unistd.h>

#include <cstdlib>

#include "host/HostFixtures.hpp"
#include "platform/anim/Anim.hpp"
#include "platform/device/Lifecycle.hpp"
#include "platform/device/LocalAdService.hpp"
#include "platform/display/MouseEvent.hpp"
#include "platform/host/HeadlessHost.hpp"

namespace rt {
namespace {

// The default size equals the stage's design size, so stage coordinates and screen pixels coincide
// in tests that pass no size of their own.
HeadlessOptions optionsFor(const test::ClipFolder& folder, int w = 584, int h = 853) {
  HeadlessOptions o;
  o.clipFolders = {folder.path()};
  o.screenWidth = w;
  o.screenHeight = h;
  return o;
}

TEST(HeadlessHost, EachFrameMovesTheClockByOneOverTheFrameRate) {
  test::ClipFolder clips(test::TARGET_CLIPS);
  HeadlessHost host(optionsFor(clips));
  // Seven frames come to about 291.67 ms at 24 frames a second, 350 ms at 20 and 200 ms at 35. The
  // rate is changed on a running host, so each new rate must take effect from the next frame.
  for (double rate : {24.0, 20.0, 35.0}) {
    host.stage()->setFrameRate(rate);
    double before = host.now();
    host.frames(7);
    // 1000 / 24 has no exact binary form, so the sum is compared with a small tolerance.
    EXPECT_NEAR(host.now() - before, 7 * 1000.0 / rate, 1e-6) << rate;
  }
  host.stage()->setFrameRate(24);
  // runFor takes seconds and returns the number of frames it ran: 1.0 s at 24 frames a second is
  // 24.
  EXPECT_EQ(host.runFor(1.0), 24);
  EXPECT_EQ(Anim::clock().mode(), Clock::Mode::Virtual);
}

TEST(HeadlessHost, TimersFireAndClipsStepInVirtualTime) {
  test::ClipFolder clips(test::TARGET_CLIPS);
  HeadlessHost host(optionsFor(clips));
  // At 20 frames a second a frame lasts 50 ms. Nine frames reach 450 ms and the tenth reaches 500
  // ms, exactly when the timer is due.
  host.stage()->setFrameRate(20);
  int fired = 0, frames = 0;
  Anim::timers().start(500, [&] { ++fired; });
  host.stage()->addEventListener(Event::ENTER_FRAME, [&](Event&) { ++frames; });
  host.frames(9);
  EXPECT_EQ(fired, 0);
  // The tenth frame must fire the timer in the same step that brings the clock to 500 ms, not one
  // frame later.
  host.frame();
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(frames, 10);
}

TEST(HeadlessHost, ClicksArriveInStageCoordinatesWhateverTheScreen) {
  test::ClipFolder clips(test::TARGET_CLIPS);
  // 480 x 800 has other proportions than the stage, so a click passed through unconverted, or
  // scaled without regard to the bands, would show in the coordinates below.
  HeadlessHost host(optionsFor(clips, 480, 800));
  auto target = host.library().create("Target");
  ASSERT_TRUE(target);
  host.stage()->addChild(target);
  double stageX = -1, stageY = -1;
  int clicks = 0;
  target->addEventListener(MouseEvent::CLICK, [&](Event& e) {
    // The cast relies on CLICK events being MouseEvent objects.
    auto& m = static_cast<MouseEvent&>(e);
    stageX = m.stageX();
    stageY = m.stageY();
    ++clicks;
  });
  host.click(150, 120);
  EXPECT_EQ(clicks, 1);
  EXPECT_DOUBLE_EQ(stageX, 150);
  EXPECT_DOUBLE_EQ(stageY, 120);
  // x 250 lies right of the square, which ends at 200, so the count stays at 1.
  host.click(250, 120);
  EXPECT_EQ(clicks, 1);
}

TEST(HeadlessHost, BannerTakesThePointerWhereItIsDrawn) {
  test::ClipFolder clips(test::TARGET_CLIPS);
  HeadlessHost host(optionsFor(clips));
  auto band = host.library().create("Band");
  host.stage()->addChild(band);
  int presses = 0;
  band->addEventListener(MouseEvent::MOUSE_DOWN, [&](Event&) { ++presses; });
  AdService::shared().showBanner();
  host.frame();  // the stand-in's banner arrives a frame later
  ASSERT_TRUE(host.runtime().overlay().bannerShown());

  struct Case {
    double x, y;
    int presses;  // total so far
  };
  // The banner covers x 132..452, y 803..853.
  const Case cases[] = {{292, 820, 0}, {140, 850, 0}, {100, 820, 1}, {292, 790, 2}, {460, 840, 3}};
  for (const auto& c : cases) {
    // press and release take no position; they act where the last move left the pointer.
    host.move(c.x, c.y);
    host.press();
    host.release();
    EXPECT_EQ(presses, c.presses) << c.x << "," << c.y;
  }
  // The banner is drawn over the game.
  auto frame = host.render();
  // Both pixels lie in the band at the same height, so without the banner they would be equal.
  // Masking with 0xffffff leaves alpha out of the comparison.
  std::uint32_t underBanner = frame->pixel(292, 830), beside = frame->pixel(100, 830);
  EXPECT_NE(underBanner & 0xffffff, beside & 0xffffff);
  EXPECT_EQ(beside, 0xff2f7ce0u);
}

TEST(HeadlessHost, InterstitialPanelCoversTheGameUntilItsCloseControlIsClicked) {
  test::ClipFolder clips(test::TARGET_CLIPS);
  HeadlessHost host(optionsFor(clips));
  auto target = host.library().create("Target");
  host.stage()->addChild(target);
  int clicks = 0, dismissed = 0;
  target->addEventListener(MouseEvent::CLICK, [&](Event&) { ++clicks; });
  auto& ads = AdService::shared();
  ads.interstitialDismissed.add([&] { ++dismissed; });
  // Preloading and showing each need a frame before their result can be seen, hence the two frame
  // calls. The panel is only expected after the second.
  ads.preloadInterstitial();
  host.frame();
  ads.showInterstitial();
  host.frame();
  ASSERT_TRUE(host.runtime().overlay().panelShown());
  host.click(150, 150);
  EXPECT_EQ(clicks, 0) << "the panel takes every press";
  // This is the middle of the close control, a square of CLOSE_SIZE set 8 pixels in from the top
  // right corner of the 584-wide screen.
  host.click(584 - 8 - AdOverlay::CLOSE_SIZE / 2, 8 + AdOverlay::CLOSE_SIZE / 2);
  EXPECT_EQ(dismissed, 1);
  EXPECT_FALSE(host.runtime().overlay().panelShown());
  // The same point that the panel swallowed before now reaches the square, so dismissing the panel
  // also gives the pointer back to the game.
  host.click(150, 150);
  EXPECT_EQ(clicks, 1);
}

TEST(HeadlessHost, BackKeyAndFocusReachTheLifecycleAndTheStage) {
  test::ClipFolder clips(test::TARGET_CLIPS);
  HeadlessHost host(optionsFor(clips));
  std::vector<int> keys;
  int deactivations = 0, stageDeactivations = 0;
  Lifecycle::shared().keyDown.add([&](int k) { keys.push_back(k); });
  Lifecycle::shared().deactivated.add([&] { ++deactivations; });
  host.stage()->addEventListener(Event::DEACTIVATE, [&](Event&) { ++stageDeactivations; });
  // The test runs no frame between these calls and the checks, so both have to take effect at
  // once. Deactivation is expected in two places, the Lifecycle signal and the stage event, once
  // each.
  host.backKey();
  host.deactivate();
  EXPECT_EQ(keys, std::vector<int>{Lifecycle::BACK_KEY});
  EXPECT_EQ(deactivations, 1);
  EXPECT_EQ(stageDeactivations, 1);
}

TEST(HeadlessHost, ShotWritesThePngAtTheScreenSize) {
  test::ClipFolder clips(test::TARGET_CLIPS);
  HeadlessHost host(optionsFor(clips, 292, 426));
  host.stage()->addChild(host.library().create("Target"));
  std::string path = clips.file("frame.png").string();
  ASSERT_TRUE(host.shot(path));
  cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
  ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(png), 292);
  EXPECT_EQ(cairo_image_surface_get_height(png), 426);
  cairo_surface_destroy(png);
  // The shot does not create missing folders; it returns false when the file cannot be written.
  EXPECT_FALSE(host.shot(clips.file("no/such/folder/frame.png").string()));
}

TEST(HeadlessHost, FramesAreCheckedAgainstAWholeRedrawWhenAsked) {
  test::ClipFolder clips(test::TARGET_CLIPS);
  auto options = optionsFor(clips, 292, 426);
  ::unsetenv("FROSTPOP_CHECK_FRAMES");
  {
    // The inner scopes end each host before the environment changes for the next one.
    HeadlessHost host(options);
    host.frames(4);
    EXPECT_FALSE(host.frameCheck().on()) << "off unless asked for";
  }
  ::setenv("FROSTPOP_CHECK_FRAMES", "3", 1);
  {
    HeadlessHost host(options);
    EXPECT_EQ(host.frameCheck().every(), 3) << "the environment, when the options say nothing";
  }
  ::unsetenv("FROSTPOP_CHECK_FRAMES");

  // With a value of 2, every second frame is compared with a whole redraw, so the six frames below
  // give three checks.
  options.checkFrames = 2;
  HeadlessHost host(options);
  std::vector<std::string> reports;
  host.runtime().frameCheck().setLog([&](const std::string& line) { reports.push_back(line); });
  auto still = host.library().create("Target");
  still->setName("still");
  host.stage()->addChild(still);
  auto band = host.library().create("Band");
  band->setName("band");
  host.stage()->addChild(band);
  for (int i = 0; i < 6; ++i) {
    // The band is drawn at y 780, so it starts at 80..153 and ends the loop at 180..253. It
    // overlaps the square at 100..200 throughout, which makes the partial redraws cover and
    // uncover it again and again.
    band->setY(-700 + 20 * i);  // slides over the still square
    host.frame();
  }
  EXPECT_EQ(host.frameCheck().checked(), 3u);
  EXPECT_EQ(host.frameCheck().differed(), 0u);

  // A footprint gone wrong: the renderer now culls the still square where the band uncovers it.
  still->footprint() = Footprint();
  // Continuing from 6, the band moves to 200..273 and then 220..293. The first of these moves
  // uncovers the square's lowest strip, 180..200, which now has to be redrawn from a square the
  // renderer skips.
  for (int i = 6; i < 8; ++i) {
    band->setY(-700 + 20 * i);
    host.frame();
  }
  // The strip goes wrong in frame 7, which is not a checked frame, and is still wrong in frame 8,
  // which is. That gives one difference and one report.
  ASSERT_EQ(host.frameCheck().differed(), 1u);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("frame 8 "), std::string::npos) << reports[0];
  const auto& d = *host.frameCheck().first();
  // A missing object is named by its path from the stage, with its class in brackets and the
  // reason it was left out. Comparing the whole vector also shows that the band is not blamed.
  EXPECT_EQ(d.missing, std::vector<std::string>{"stage/still[Target] (its footprint says not shown)"});
}

}  // namespace
}  // namespace rt
