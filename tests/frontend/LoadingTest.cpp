// The pre-level screen on the game's art: the bar that never fills, the slides, the play
// button's click and the banner.
#include <gtest/gtest.h>

#include "Art.hpp"
#include "Screens.hpp"
#include "frontend/LoadingState.hpp"

namespace {

class Loading : public ScreenTest {
 protected:
  std::shared_ptr<LoadingState> open(const std::string& level) {
    auto loading = std::make_shared<LoadingState>(art(), level);
    stage->addChild(loading);
    loading->Enter();
    return loading;
  }
  std::shared_ptr<rt::DisplayObject> child(LoadingState& s, const char* name) {
    return s.loadingScreen()->getChildByName(name);
  }
  // The line sits one level down, inside the bar, so the bar must be a container and not just a
  // drawing.
  std::shared_ptr<rt::DisplayObject> line(LoadingState& s) {
    return std::dynamic_pointer_cast<rt::DisplayObjectContainer>(child(s, "bar"))->getChildByName("line");
  }
};

TEST_F(Loading, SlidesAndStart) {
  auto loading = open("l7");
  auto play = child(*loading, "play_btn");
  auto bar = child(*loading, "bar");
  ASSERT_TRUE(play && bar && line(*loading));
  // Taken before anything moves: playX is where the slide must end, and the width gives the bar's
  // place off screen.
  const double playX = play->x();
  const double screenWidth = loading->loadingScreen()->width();
  EXPECT_FALSE(play->visible());
  EXPECT_EQ(line(*loading)->x(), -270);
  EXPECT_TRUE(ads().bannerRequested());

  EXPECT_FALSE(loading->Update(0.02)) << "the first update brings the play button in";
  EXPECT_TRUE(loading->playVisible());
  EXPECT_TRUE(play->visible());
  EXPECT_EQ(play->x(), -300) << "it waits off screen for its slide";
  run(1.5);
  // After 1.5 s the bar has finished leaving to the right, while the play button is still on its
  // way in.
  EXPECT_NEAR(bar->x(), screenWidth + 150, 1e-6);
  EXPECT_EQ(line(*loading)->x(), -270) << "the bar never fills";
  EXPECT_LT(play->x(), playX);
  // A click while it still slides in counts.
  auto p = play->localToGlobal({0, 0});
  // The place was read from the moving button just before, so the click hits it wherever the slide
  // has brought it.
  click(p.x, p.y);
  EXPECT_TRUE(loading->playClicked());
  auto result = loading->Update(0.02);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->level, "l7");
  // The click does not cut the slide short: some 3.6 s after it began, the button rests where the
  // art placed it.
  run(2.1);
  EXPECT_NEAR(play->x(), playX, 1e-6);
}

TEST_F(Loading, WithoutAClickItStays) {
  auto loading = open("l1");
  // Ten seconds in all: unlike the end screen, this one has no time limit.
  for (int i = 0; i < 200; ++i) EXPECT_FALSE(loading->Update(0.05));
}

TEST_F(Loading, EachPreLevelScreenShowsTheBannerAndPreloads) {
  // Hidden first, so the request found below must come from opening the screens. Each screen
  // preloads once, hence two more.
  ads().hideBanner();
  const int before = ads().preloadCount();
  for (const char* level : {"l3", "l4"}) open(level);
  EXPECT_TRUE(ads().bannerRequested());
  EXPECT_EQ(ads().preloadCount(), before + 2);
  EXPECT_FALSE(ads().interstitialShowing()) << "the pre-level screen never shows an interstitial";
}

}  // namespace
