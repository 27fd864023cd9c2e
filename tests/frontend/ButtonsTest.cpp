// Clip buttons and toggle buttons show the right frame for every pointer move, press, release
// and write of their flags, on a real stage with the pointer driven as the host drives it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "frontend/ClipButton.hpp"
#include "frontend/FrontendClasses.hpp"
#include "frontend/RadioToggleButton.hpp"
#include "frontend/ToggleButton.hpp"
#include "platform/display/MouseEvent.hpp"
#include "platform/display/Stage.hpp"
#include "platform/library/ClipLibrary.hpp"

namespace {

// A 40 x 40 push button of six frames and a toggle of seven, each stopping on frame 1.
const char* kButtons = R"(<library>
  <clip class="PushButton" base="ClipButton" frames="6"><stop frame="1"/>
    <layer><key frame="1"><rect width="40" height="40" fill="#fff"/></key></layer></clip>
  <clip class="Toggle" base="RadioToggleButton" frames="7"><stop frame="1"/>
    <layer><key frame="1"><rect width="40" height="40" fill="#fff"/></key></layer></clip>
  <clip class="SpareToggle" base="ToggleButton" frames="7"><stop frame="1"/>
    <layer><key frame="1"><rect width="40" height="40" fill="#fff"/></key></layer></clip>
</library>)";

// Pointer actions and flag writes share one list, so a table can mix them in any order, such as
// disabling a button while the pointer is on it.
enum class Act { Over, Out, Press, Release, Enable, Disable, Select, Deselect };

// The test framework builds a new fixture for each test, so library, stage and pointer position
// start afresh every time.
class Buttons : public ::testing::Test {
 protected:
  void SetUp() override {
    // The base names in kButtons, such as ClipButton, stand for the classes registered here.
    FrontendClasses::registerWith(library);
    auto loaded = library.loadString(kButtons, "buttons-test.xml");
    // A fatal failure in SetUp keeps the test body from running, so no test works on a library
    // that did not load.
    ASSERT_TRUE(loaded.ok()) << loaded.message();
  }
  // Placed with its top-left corner at (x, 0) on the stage.
  template <typename T>
  std::shared_ptr<T> make(const char* cls, double x = 0) {
    auto made = library.createAs<T>(cls);
    // The fatal ASSERT macros cannot be used in a function that returns a value. A failure is
    // recorded here and null returned, so callers assert on the result before using it.
    EXPECT_TRUE(made) << cls;
    if (!made) return nullptr;
    made->setX(x);
    stage->addChild(made);
    return made;
  }
  // Pointer actions: over and out of the button at x, press and release on it.
  void over(double x) { stage->pointerMove(x + 20, 20); }
  // Far from both places used for buttons: the one at x 100 ends at 140.
  void away() { stage->pointerMove(500, 500); }
  // Half of the 40 unit side is added, so the pointer lands in the middle: press(100) goes down at
  // (120, 20).
  void press(double x) { stage->pointerDown(x + 20, 20); }
  void release(double x) { stage->pointerUp(x + 20, 20); }
  // One step of a frame table, on the button at x 0; selection only for buttons that have it.
  template <typename B>
  void perform(Act act, B& button) {
    switch (act) {
      case Act::Over:
        over(0);
        break;
      case Act::Out:
        away();
        break;
      case Act::Press:
        press(0);
        break;
      case Act::Release:
        release(0);
        break;
      case Act::Enable:
        button.setEnabled(true);
        break;
      case Act::Disable:
        button.setEnabled(false);
        break;
      case Act::Select:
      case Act::Deselect:
        // The check is made at compile time for each button type, so perform also builds for one
        // without setSelected. For such a button both selection acts do nothing.
        if constexpr (requires { button.setSelected(true); }) button.setSelected(act == Act::Select);
        break;
    }
  }

  rt::ClipLibrary library;
  std::shared_ptr<rt::Stage> stage = rt::Stage::create();
};

struct Step {
  Act act;
  int frame;
};

TEST_F(Buttons, ClipButtonFrames) {
  auto button = make<ClipButton>("PushButton");
  ASSERT_TRUE(button);
  EXPECT_EQ(button->currentFrame(), 1);
  EXPECT_TRUE(button->enabled());
  EXPECT_FALSE(button->mouseChildren());
  EXPECT_TRUE(button->buttonMode());
  // Frames 1 and 2 are the up and over looks, 4 and 5 the same two for a disabled button. A
  // disabled button still follows the pointer, hence 5 on roll-over, but pressing changes nothing.
  // Writing the flag goes to the resting look even with the pointer on the button: the last step
  // gives 4, not 5.
  const std::vector<Step> steps = {
      {Act::Over, 2},
      {Act::Out, 1},
      {Act::Disable, 4},
      {Act::Over, 5},
      {Act::Press, 5},
      {Act::Release, 5},
      {Act::Out, 4},
      {Act::Over, 5},
      // Enabling forgets the pointer: the up look until the next roll-over.
      {Act::Enable, 1},
      {Act::Press, 1},
      {Act::Out, 1},
      {Act::Over, 2},
      {Act::Disable, 4},
  };
  for (size_t i = 0; i < steps.size(); ++i) {
    const auto& s = steps[i];
    perform(s.act, *button);
    EXPECT_EQ(button->currentFrame(), s.frame) << "step " << i;
  }
}

TEST_F(Buttons, ClipButtonIsTheTargetOfPressesOnItsChildren) {
  auto button = make<ClipButton>("PushButton");
  ASSERT_TRUE(button);
  std::string target;
  // The name is read when the click arrives, so it does not matter that it is set after the
  // listener is added.
  button->addEventListener(rt::MouseEvent::CLICK, [&](rt::Event& e) { target = e.targetObject()->name(); });
  button->setName("start_btn");
  button->addChild(std::make_shared<rt::Sprite>());
  press(0);
  release(0);
  EXPECT_EQ(target, "start_btn");
}

TEST_F(Buttons, ClipButtonLookIsSetBeforeOtherRollOverListeners) {
  auto button = make<ClipButton>("PushButton");
  ASSERT_TRUE(button);
  int seen = 0;
  // The button's own roll-over handling has to run ahead of listeners added from outside. Had it
  // run later, seen would be 1; had the listener not been called, it would be 0.
  button->addEventListener(rt::MouseEvent::ROLL_OVER, [&](rt::Event&) { seen = button->currentFrame(); });
  over(0);
  EXPECT_EQ(seen, 2);
}

TEST_F(Buttons, ToggleFrames) {
  auto toggle = make<RadioToggleButton>("Toggle");
  ASSERT_TRUE(toggle);
  struct ToggleStep {
    Act act;
    int frame;
    bool selected;
  };
  // Frames 1 to 3 are up, over and down while unselected, 4 to 6 the same while selected, and 7 is
  // disabled whatever the selection. A release flips the selection with the pointer still over:
  // from 3 to 5, later from 6 to 2. Unlike ClipButton, the toggle remembers the pointer while
  // disabled: the last two steps go to 7 and back to 5, whereas after an Out the Enable gives 4.
  const std::vector<ToggleStep> steps = {
      {Act::Over, 2, false},    {Act::Press, 3, false},    {Act::Release, 5, true},  {Act::Out, 4, true},
      {Act::Over, 5, true},     {Act::Press, 6, true},     {Act::Release, 2, false}, {Act::Out, 1, false},
      {Act::Select, 4, true},   {Act::Deselect, 1, false},  // written flags refresh the resting look
      {Act::Disable, 7, false}, {Act::Over, 7, false},     {Act::Press, 7, false},   {Act::Release, 7, false},
      {Act::Out, 7, false},     {Act::Select, 7, true},    {Act::Enable, 4, true},   {Act::Over, 5, true},
      {Act::Disable, 7, true},  {Act::Enable, 5, true},
  };
  for (size_t i = 0; i < steps.size(); ++i) {
    const auto& s = steps[i];
    perform(s.act, *toggle);
    EXPECT_EQ(toggle->currentFrame(), s.frame) << "step " << i;
    EXPECT_EQ(toggle->selected(), s.selected) << "step " << i;
  }
}

TEST_F(Buttons, RadioGroupOfTwo) {
  auto first = make<RadioToggleButton>("Toggle", 0);
  auto second = make<RadioToggleButton>("Toggle", 100);
  ASSERT_TRUE(first && second);
  // Both buttons are handed the same group object, through which a release on one can deselect the
  // other.
  auto group = std::make_shared<RadioToggleButton::Group>();
  group->push_back(first);
  group->push_back(second);
  for (auto& b : {first, second}) {
    b->setRadio(true);
    b->setRadioGroup(group);
  }
  over(0);
  press(0);
  release(0);
  EXPECT_TRUE(first->selected());
  EXPECT_EQ(first->currentFrame(), 5);

  over(100);  // leaves the first
  press(100);
  release(100);
  EXPECT_TRUE(second->selected());
  EXPECT_FALSE(first->selected());
  // The first was left by the pointer before it was deselected, so it shows the unselected resting
  // look, 1 and not 2.
  EXPECT_EQ(first->currentFrame(), 1);
  EXPECT_EQ(second->currentFrame(), 5);

  // Pressing the selected button again turns it off, so a group can end with nothing selected.
  // Code that reads a group must allow for that.
  press(100);
  release(100);
  EXPECT_FALSE(first->selected());
  EXPECT_FALSE(second->selected());
}

TEST_F(Buttons, DisabledToggleReleaseStillSelectsAwayOthersAndSendsSelect) {
  auto first = make<RadioToggleButton>("Toggle", 0);
  auto second = make<RadioToggleButton>("Toggle", 100);
  ASSERT_TRUE(first && second);
  auto group = std::make_shared<RadioToggleButton::Group>();
  group->push_back(first);
  group->push_back(second);
  for (auto& b : {first, second}) {
    b->setRadio(true);
    b->setRadioGroup(group);
  }
  second->setSelected(true);
  first->setSelected(true);
  // Disabled only after it was selected, so the release below could be seen to flip it if it did.
  first->setEnabled(false);
  int selects = 0;
  first->addEventListener(RadioToggleButton::SELECT, [&](rt::Event& e) {
    ++selects;
    // The event stays on the toggle: a listener on a parent would not hear it in the bubbling
    // phase.
    EXPECT_FALSE(e.bubbles());
  });
  press(0);
  release(0);
  EXPECT_EQ(selects, 1);
  EXPECT_TRUE(first->selected()) << "a disabled toggle does not flip";
  EXPECT_EQ(first->currentFrame(), 7);
  EXPECT_FALSE(second->selected());
}

TEST_F(Buttons, ScreenReleaseListenerSeesTheNewSelection) {
  auto toggle = make<RadioToggleButton>("Toggle");
  ASSERT_TRUE(toggle);
  bool seen = false;
  // Screens may read selected() in a release listener and get the new value, because the toggle
  // flips before listeners added later are called.
  toggle->addEventListener(rt::MouseEvent::MOUSE_UP, [&](rt::Event&) { seen = toggle->selected(); });
  press(0);
  release(0);
  EXPECT_TRUE(seen);
}

TEST_F(Buttons, SpareToggleFollowsItsFlagsOnly) {
  auto toggle = make<ToggleButton>("SpareToggle");
  ASSERT_TRUE(toggle);
  // A RadioToggleButton would be on frame 3 after these two actions. This one ignores the pointer
  // and changes its look only when a flag is written; disabled wins over selected, giving 7 and
  // not 4.
  over(0);
  press(0);
  EXPECT_EQ(toggle->currentFrame(), 1);
  toggle->setSelected(true);
  EXPECT_EQ(toggle->currentFrame(), 4);
  toggle->setEnabled(false);
  EXPECT_EQ(toggle->currentFrame(), 7);
}

}  // namespace
