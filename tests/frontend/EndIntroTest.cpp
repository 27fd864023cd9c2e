// The end screen leaves on its button or after 20 s, the intro after 5 s.
#include <gtest/gtest.h>

#include "Art.hpp"
#include "Progress.hpp"
#include "Screens.hpp"
#include "frontend/EndState.hpp"
#include "frontend/IntroState.hpp"

namespace {

// Adds nothing to the shared fixture; it only gives these tests a group name.
class EndAndIntro : public ScreenTest {};

TEST_F(EndAndIntro, EndScreenWaitsTwentySeconds) {
  Progress progress;
  EndState end(art(), progress.open());
  EXPECT_TRUE(sounding("music")) << "its music starts when it is built";
  end.Enter();
  struct Step {
    double dt;
    bool leaves;
  };
  // The time adds up to 10, 20 and 20.001. The limit must be passed, not just reached, unlike the
  // intro below.
  for (const Step& s : {Step{10, false}, Step{10, false} /* exactly 20 s */, Step{0.001, true}})
    EXPECT_EQ(end.Update(s.dt).has_value(), s.leaves) << s.dt;
}

TEST_F(EndAndIntro, EndScreenLeavesOnItsButton) {
  Progress progress;
  auto end = std::make_shared<EndState>(art(), progress.open());
  stage->addChild(end);
  end->Enter();
  // Three seconds is far from the time limit, so leaving below can only come from the button.
  EXPECT_FALSE(end->Update(3));
  auto p = end->endScreen()->getChildByName("continue_btn")->localToGlobal({0, 0});
  click(p.x, p.y);
  // The click does not leave by itself; the next Update reports it.
  auto result = end->Update(0.02);
  ASSERT_TRUE(result);
  EXPECT_FALSE(result->level || result->back || result->next || result->restart);
}

TEST_F(EndAndIntro, IntroShowsFiveSeconds) {
  IntroState intro(art());
  ASSERT_TRUE(intro.introClip());
  EXPECT_EQ(intro.introClip()->className(), "IntroClip");
  EXPECT_FALSE(intro.Update(2.5));
  EXPECT_FALSE(intro.Update(2.49));
  // The sum goes from 4.99 to 5, and reaching the limit is enough.
  EXPECT_TRUE(intro.Update(0.01)) << "exactly 5 s leaves";
}

}  // namespace
