// The game's art keeps its side of the bargain with the front-end code: the clip classes the code
// makes or finds exist, their children have the kinds the screens act on, and the clips placed
// inside the artwork stop where they should.
#include <gtest/gtest.h>

#include "Art.hpp"
#include "frontend/BoosterPopup.hpp"
#include "frontend/BuyBallsPopup.hpp"
#include "frontend/ClipButton.hpp"
#include "frontend/LevelButton.hpp"
#include "frontend/LoadingScreen.hpp"
#include "glue/LocalizedClip.hpp"
#include "platform/display/SimpleButton.hpp"
#include "platform/display/TextField.hpp"

namespace {

// What a child has to be for the screens to act on it. The kinds are tested by cast, so they name
// C++ classes the clip must come to life as, not drawings.
enum class Kind { ClipButtonKind, SimpleButtonKind, PlainClip, Text, Localized };

// A cast of a null pointer gives null, so a child that is missing fails under every kind just as
// one of the wrong class does. The caller needs no separate null check.
bool is(const std::shared_ptr<rt::DisplayObject>& o, Kind kind) {
  switch (kind) {
    case Kind::ClipButtonKind:
      return std::dynamic_pointer_cast<ClipButton>(o) != nullptr;
    case Kind::SimpleButtonKind:
      return std::dynamic_pointer_cast<rt::SimpleButton>(o) != nullptr;
    case Kind::PlainClip:
      // The second cast keeps the kinds apart: a ClipButton would otherwise pass as a movie clip,
      // and art that turned a plain child into a button would go unnoticed.
      return std::dynamic_pointer_cast<rt::MovieClip>(o) && !std::dynamic_pointer_cast<ClipButton>(o);
    case Kind::Text:
      return std::dynamic_pointer_cast<rt::TextField>(o) != nullptr;
    case Kind::Localized:
      return std::dynamic_pointer_cast<LocalizedClip>(o) != nullptr;
  }
  // Each case returns, so this is reached only by a value outside the enumerators.
  return false;
}

TEST(AuthoredClips, ScreensHoldTheChildrenTheCodeUses) {
  struct Case {
    const char* clip;
    int frame;
    const char* child;
    Kind kind;
  };
  // Where a clip is used on two frames its children are listed for both. MenuScreen shows frame 2
  // on a zh-CN device, so a start_btn placed on frame 1 alone would break the menu only there.
  const std::vector<Case> cases = {
      {"MenuScreen", 1, "start_btn", Kind::ClipButtonKind},
      {"MenuScreen", 2, "start_btn", Kind::ClipButtonKind},
      {"MenuScreen", 1, "rateme_btn", Kind::PlainClip},
      {"MenuScreen", 2, "rateme_btn", Kind::PlainClip},
      {"MenuScreen", 1, "sound_btn", Kind::PlainClip},
      {"MenuScreen", 1, "facebook_btn", Kind::SimpleButtonKind},
      {"MenuScreen", 1, "sponsor_btn", Kind::SimpleButtonKind},
      {"MapScreen", 1, "roadMc", Kind::PlainClip},
      {"MapScreen", 1, "snowMc", Kind::PlainClip},
      {"MapScreen", 1, "b0", Kind::SimpleButtonKind},
      {"MapScreen", 1, "b1", Kind::SimpleButtonKind},
      {"MapScreen", 1, "menu_btn", Kind::SimpleButtonKind},
      {"MapScreen", 1, "removeballTxt", Kind::Text},
      {"MapScreen", 1, "anyballTxt", Kind::Text},
      {"MapScreen", 1, "coinTxt", Kind::Text},
      {"LoadingScreen", 1, "bar", Kind::PlainClip},
      {"LoadingScreen", 2, "bar", Kind::PlainClip},
      {"LoadingScreen", 1, "play_btn", Kind::ClipButtonKind},
      {"LoadingScreen", 2, "play_btn", Kind::ClipButtonKind},
      {"LoadingScreen", 1, "ad_mc", Kind::PlainClip},
      {"EndScreen", 1, "continue_btn", Kind::ClipButtonKind},
      {"BoosterPopup", 1, "typeMc", Kind::PlainClip},
      {"BoosterPopup", 1, "close_btn", Kind::SimpleButtonKind},
      {"BoosterPopup", 1, "showf_btn", Kind::SimpleButtonKind},
      {"BoosterPopup", 1, "buy_btn", Kind::PlainClip},
      {"BoosterPopup", 2, "continue_btn", Kind::PlainClip},
      {"BoosterPopup", 2, "close_btn", Kind::SimpleButtonKind},
      {"BuyBallsPopup", 1, "close_btn", Kind::SimpleButtonKind},
      {"BuyBallsPopup", 1, "buy_btn", Kind::Localized},
  };
  for (const auto& c : cases) {
    // Each row gets a new clip, so the frame one row stops on cannot affect the next.
    auto clip = art().createClip(c.clip);
    ASSERT_TRUE(clip) << c.clip;
    // The frame is chosen before the lookup, because the children present can differ from frame to
    // frame.
    clip->gotoAndStop(c.frame);
    EXPECT_TRUE(is(clip->getChildByName(c.child), c.kind))
        << c.clip << " frame " << c.frame << ": " << c.child;
  }
  // That the class exists is not enough here: the clip has to be made as the C++ type, which fails
  // if the art binds it to another base.
  EXPECT_TRUE(art().createAs<LoadingScreen>("LoadingScreen"));
  EXPECT_TRUE(art().createAs<BoosterPopup>("BoosterPopup"));
  EXPECT_TRUE(art().createAs<BuyBallsPopup>("BuyBallsPopup"));
  EXPECT_TRUE(art().createAs<LocalizedClip>("MenuScreen"));
}

TEST(AuthoredClips, RoadHoldsEveryLevelWithItsStar) {
  auto map = art().createClip("MapScreen");
  auto road = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(map->getChildByName("roadMc"));
  ASSERT_TRUE(road);
  for (int i = 1; i <= 40; ++i) {
    const std::string n = std::to_string(i);
    auto button = std::dynamic_pointer_cast<LevelButton>(road->getChildByName("l" + n));
    ASSERT_TRUE(button) << n;
    EXPECT_TRUE(std::dynamic_pointer_cast<rt::TextField>(button->getChildByName("txt"))) << n;
    // The sign of y decides the page: l20 must have y of 0 or more, l21 a negative y. The map
    // brings the upper page into view by moving the road down.
    EXPECT_EQ(button->y() < 0, i > 20) << "levels 21 to 40 lie on the upper page: " << n;
    auto star = std::dynamic_pointer_cast<rt::MovieClip>(road->getChildByName("starl" + n));
    ASSERT_TRUE(star) << n;
    // The map shows frame 2 for a gold score and frame 1 for a lesser win, so a star with one
    // frame could not tell them apart.
    EXPECT_EQ(star->totalFrames(), 2) << n;
  }
  EXPECT_TRUE(road->getChildByName("gnome"));
}

TEST(AuthoredClips, PicturesAndStillClips) {
  for (const char* cls : {"RemoveMark", "ball_ice1", "ball_ice4", "ball_ice5", "LevelsClip", "IntroClip"})
    EXPECT_TRUE(art().hasClass(cls)) << cls;
  auto layouts = art().createClip("LevelsClip");
  ASSERT_TRUE(layouts);
  // The layouts are reached by frame label, which must match the level's name. The samples are the
  // first level, the last of the lower page and the last of all.
  for (const char* level : {"l1", "l20", "l40"}) EXPECT_TRUE(layouts->gotoAndStop(level)) << level;

  for (const char* still : {"StillClipA", "StillClipB", "StillClipC"}) {
    auto clip = art().createClip(still);
    ASSERT_TRUE(clip) << still;
    // One advance would take a playing clip to frame 2, so staying on 1 shows that the stop on the
    // first frame works.
    clip->advanceFrame();
    EXPECT_EQ(clip->currentFrame(), 1) << still;
    EXPECT_FALSE(clip->isPlaying()) << still;
  }
  auto glint = art().createClip("TwoStopClip");
  ASSERT_TRUE(glint);
  glint->advanceFrame();
  EXPECT_EQ(glint->currentFrame(), 1);
  glint->play();
  // Eleven advances lead from frame 1 to 12. Running 30 shows that the clip holds there instead of
  // just passing by.
  for (int i = 0; i < 30; ++i) glint->advanceFrame();
  EXPECT_EQ(glint->currentFrame(), 12);
  EXPECT_FALSE(glint->isPlaying());
}

}  // namespace
