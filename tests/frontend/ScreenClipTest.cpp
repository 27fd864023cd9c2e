// Art that lacks a screen's clip class: the screen says which class is missing in one log line,
// shows nothing and answers no press, where the game's art gives the screens as drawn, quietly.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Art.hpp"
#include "Progress.hpp"
#include "Screens.hpp"
#include "frontend/EndState.hpp"
#include "frontend/FrontendClasses.hpp"
#include "frontend/IntroState.hpp"
#include "frontend/LoadingState.hpp"
#include "frontend/MapState.hpp"
#include "frontend/MenuState.hpp"
#include "platform/library/ClipLibrary.hpp"

namespace {

struct Screen {
  const char* clipClass;
  std::function<std::shared_ptr<State>(const rt::ClipLibrary&, std::shared_ptr<Stats>)> make;
};

const Screen kScreens[] = {
    {"MenuScreen",
     [](const rt::ClipLibrary& l, std::shared_ptr<Stats> s) { return std::make_shared<MenuState>(l, s); }},
    {"MapScreen",
     [](const rt::ClipLibrary& l, std::shared_ptr<Stats> s) { return std::make_shared<MapState>(l, s); }},
    {"EndScreen",
     [](const rt::ClipLibrary& l, std::shared_ptr<Stats> s) { return std::make_shared<EndState>(l, s); }},
    {"LoadingScreen", [](const rt::ClipLibrary& l,
                         std::shared_ptr<Stats>) { return std::make_shared<LoadingState>(l, "l1"); }},
    {"IntroClip",
     [](const rt::ClipLibrary& l, std::shared_ptr<Stats>) { return std::make_shared<IntroState>(l); }},
};

class ScreenClips : public ScreenTest {};

TEST_F(ScreenClips, AScreenWithoutItsClipLogsTheClassAndStaysEmpty) {
  rt::ClipLibrary library;  // the front end's code classes, and no art at all
  FrontendClasses::registerWith(library);
  for (const Screen& s : kScreens) {
    SCOPED_TRACE(s.clipClass);
    Progress progress;
    ::testing::internal::CaptureStderr();
    auto state = s.make(library, progress.open());
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find(std::string("no ") + s.clipClass), std::string::npos) << log;

    stage->addChild(state);
    state->Enter();
    ASSERT_EQ(state->numChildren(), 1);
    auto screen = std::dynamic_pointer_cast<rt::MovieClip>(state->getChildAt(0));
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->numChildren(), 0);
    // Where the menu's and the map's buttons would be, and a swipe over the map's road.
    for (auto [x, y] :
         {std::pair{292.0, 420.0}, {292.0, 524.0}, {200.0, 640.0}, {292.0, 640.0}, {60.0, 60.0}})
      click(x, y);
    stage->pointerDown(292, 300);
    stage->pointerMove(292, 600);
    stage->pointerUp(292, 600);
    run(1);
    EXPECT_FALSE(state->Update(0.02)) << "no press leaves the screen";
    EXPECT_EQ(screen->numChildren(), 0);
    state->Exit();
    stage->removeChild(state);
  }
}

TEST_F(ScreenClips, TheGamesArtGivesEveryScreenItsClipWithoutALine) {
  const rt::ClipLibrary& library = art();
  for (const Screen& s : kScreens) {
    SCOPED_TRACE(s.clipClass);
    Progress progress;
    ::testing::internal::CaptureStderr();
    auto state = s.make(library, progress.open());
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(log.find(s.clipClass), std::string::npos) << log;
    ASSERT_GE(state->numChildren(), 1);
    auto screen = std::dynamic_pointer_cast<rt::MovieClip>(state->getChildAt(0));
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->className(), s.clipClass);
  }
}

}  // namespace
