// The first level's lesson: texts, hands and the gnome's held head by advance.
#include <gtest/gtest.h>

#include "play/ChildPath.hpp"
#include "play/Gnome.hpp"
#include "play/PlayFixture.hpp"
#include "play/Tutorial.hpp"

namespace {

// Runs a Tutorial one update() at a time and checks what it shows: the cloud with its text, the
// hand and the gnome's held head. SetUp builds a fresh gnome and tutorial for each test. advance()
// moves the lesson on, while wait() lets the running fades play, so a test needs both to see a
// settled state.
class TutorialTest : public playtest::PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    gnome = std::make_unique<Gnome>(playtest::clip("GnomeClip"));
    tutorial = std::make_shared<Tutorial>(*gnome, playtest::clip("TutorialCloud"),
                                          playtest::clip("TutorialPointer"));
  }
  void advance(int n) {
    for (int i = 0; i < n; ++i) tutorial->update();
  }
  const std::shared_ptr<rt::MovieClip>& cloud() const { return tutorial->cloudClip(); }
  const std::shared_ptr<rt::MovieClip>& hand() const { return tutorial->pointerClip(); }
  // The number of a text is the frame on which the clip inside the cloud stands.
  int text() const { return ChildPath::as<rt::MovieClip>(cloud(), "cont/text")->currentFrame(); }

  // Members are destroyed in reverse order, so the gnome goes after the fixture's hold on the
  // tutorial built with it.
  std::unique_ptr<Gnome> gnome;
  std::shared_ptr<Tutorial> tutorial;
};

TEST_F(TutorialTest, NothingShowsBeforeTheFirstAdvance) {
  EXPECT_FALSE(cloud()->visible());
  EXPECT_FALSE(hand()->visible());
  EXPECT_FALSE(tutorial->mouseEnabled());
  EXPECT_FALSE(tutorial->mouseChildren());
  EXPECT_DOUBLE_EQ(cloud()->x(), 370);
  EXPECT_DOUBLE_EQ(cloud()->y(), 410);
}

TEST_F(TutorialTest, AdvancesShowTheTextsHandsAndHoldTheHead) {
  struct Step {
    int advance;      // advance number just made
    bool cloudShown;  // after the fades have run
    int text;         // 0: not checked
    bool hand;
    double x, y, rotation, scaleX;
    bool held;
  };
  const Step steps[] = {
      {1, true, 1, true, 340, 400, -20, 1, true},  {2, true, 2, false, 0, 0, 0, 0, true},
      {3, true, 2, false, 0, 0, 0, 0, true},       {4, false, 0, false, 0, 0, 0, 0, false},
      {6, true, 3, true, 88, 330, -20, -1, true},  {10, false, 0, false, 0, 0, 0, 0, false},
      {13, true, 4, true, 130, 738, -30, 1, true}, {16, true, 5, true, 478, 117, 90, 1, true},
      {19, true, 5, true, 478, 117, 90, 1, true},  {20, false, 0, false, 0, 0, 0, 0, false},
      {30, false, 0, false, 0, 0, 0, 0, false},
  };
  int made = 0;
  for (const auto& s : steps) {
    // Rows give totals, not increments: going from row 4 to row 6 makes two calls.
    advance(s.advance - made);
    made = s.advance;
    // A fading cloud still counts as visible, so visible() tells the outcome only once the fade is
    // over.
    wait(1.1);
    EXPECT_EQ(cloud()->visible(), s.cloudShown) << s.advance;
    if (s.text) {
      EXPECT_EQ(text(), s.text) << s.advance;
    }
    EXPECT_EQ(hand()->visible(), s.hand) << s.advance;
    if (s.hand) {
      EXPECT_DOUBLE_EQ(hand()->x(), s.x) << s.advance;
      EXPECT_DOUBLE_EQ(hand()->y(), s.y) << s.advance;
      EXPECT_NEAR(hand()->rotation(), s.rotation, 1e-9) << s.advance;
      EXPECT_DOUBLE_EQ(hand()->scaleX(), s.scaleX) << s.advance;
    }
    EXPECT_EQ(gnome->isHeld(), s.held) << s.advance;
  }
}

TEST_F(TutorialTest, ATextDuringAFadeOutEndsItAndAppearsAfresh) {
  advance(4);  // text 1, text 2, nothing, fade out
  wait(0.3);
  EXPECT_TRUE(cloud()->visible());
  EXPECT_LT(cloud()->alpha(), 1);
  advance(2);  // advance 6: text 3
  EXPECT_TRUE(cloud()->visible());
  // Checked with no wait in between: the update itself must restore full opacity.
  EXPECT_DOUBLE_EQ(cloud()->alpha(), 1);
  EXPECT_EQ(cloud()->currentFrame(), 1);
  EXPECT_TRUE(cloud()->isPlaying());
  // Waits beyond the old fade's end; were it still running, it would hide the cloud here.
  wait(1.1);
  EXPECT_TRUE(cloud()->visible());
  EXPECT_EQ(text(), 3);
}

}  // namespace
