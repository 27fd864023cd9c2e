// The window's fit to the desktop and its loop, on SDL's dummy video driver.
#include <SDL.h>

#include "host/HostFixtures.hpp"
#include "platform/anim/Anim.hpp"
#include "platform/device/DeviceInfo.hpp"
#include "platform/device/Lifecycle.hpp"
#include "platform/display/MouseEvent.hpp"
#include "platform/host/WindowHost.hpp"

namespace rt {
namespace {

TEST(WindowFit, DesignSizeWhereThereIsRoomElseScaledDownInProportion) {
  struct Case {
    int usableW, usableH;
    int w, h;
  };
  const Case cases[] = {
      {1920, 1040, 584, 853},  // room: the correction factor stays exactly 1
      {584, 893, 584, 853},    // just room, title bar included
      {1366, 728, 471, 688},   // a laptop: scaled to the height left
      {400, 1200, 400, 584},   // a narrow desktop: scaled to the width
  };
  for (const auto& c : cases) {
    PixelRect r = WindowFit::windowFor(c.usableW, c.usableH, 584, 853);
    EXPECT_EQ(r.width, c.w) << c.usableW << "x" << c.usableH;
    EXPECT_EQ(r.height, c.h) << c.usableW << "x" << c.usableH;
  }
}

TEST(WindowFit, StageKeepsItsProportionsInAnyWindow) {
  EXPECT_EQ(WindowFit::viewportIn(584, 853, 584, 853), (PixelRect{0, 0, 584, 853}));
  EXPECT_EQ(WindowFit::viewportIn(1000, 853, 584, 853), (PixelRect{208, 0, 584, 853}));
  EXPECT_EQ(WindowFit::viewportIn(584, 1000, 584, 853), (PixelRect{0, 73, 584, 853}));
  // Dragging the width leads the height, and the other way round.
  EXPECT_EQ(WindowFit::proportional(584, 853, 292, 853, 584, 853), (PixelRect{0, 0, 292, 427}));
  EXPECT_EQ(WindowFit::proportional(584, 853, 584, 1706, 584, 853), (PixelRect{0, 0, 1168, 1706}));
}

class WindowHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host_ = std::make_unique<WindowHost>(options());
    if (!host_->ok()) GTEST_SKIP() << "no video driver";
  }
  void TearDown() override { host_.reset(); }
  WindowOptions options() {
    WindowOptions o;
    o.clipFolders = {clips_.path()};
    o.width = 292;
    o.height = 427;
    return o;
  }
  static void push(SDL_Event e) { SDL_PushEvent(&e); }
  static SDL_Event button(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    return e;
  }
  static SDL_Event window(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    return e;
  }

  test::ClipFolder clips_{test::TARGET_CLIPS};
  std::unique_ptr<WindowHost> host_;
};

TEST_F(WindowHostTest, ScreenSizeIsTheWindowAtStartAndTheClockIsReal) {
  EXPECT_EQ(host_->stage()->fullScreenWidth(), 292);
  EXPECT_EQ(host_->stage()->fullScreenHeight(), 427);
  EXPECT_EQ(DeviceInfo::shared().screenSize().width, 292);
  EXPECT_EQ(Anim::clock().mode(), Clock::Mode::Real);
}

TEST_F(WindowHostTest, MousePressesBecomeStageCoordinates) {
  auto target = host_->library().create("Target");
  host_->stage()->addChild(target);
  double x = 0, y = 0;
  int clicks = 0;
  target->addEventListener(MouseEvent::CLICK, [&](Event& e) {
    x = static_cast<MouseEvent&>(e).stageX();
    y = static_cast<MouseEvent&>(e).stageY();
    ++clicks;
  });
  // Half the design size: window (75, 60) is stage (150, 120), inside the target.
  push(button(SDL_MOUSEBUTTONDOWN, 75, 60));
  push(button(SDL_MOUSEBUTTONUP, 75, 60));
  EXPECT_TRUE(host_->step());
  EXPECT_EQ(clicks, 1);
  EXPECT_NEAR(x, 150, 0.5);
  EXPECT_NEAR(y, 120, 0.5);
}

TEST_F(WindowHostTest, FocusBecomesActivationAndEscapeTheBackKey) {
  int deactivations = 0, activations = 0;
  std::vector<int> keys;
  host_->stage()->addEventListener(Event::DEACTIVATE, [&](Event&) { ++deactivations; });
  host_->stage()->addEventListener(Event::ACTIVATE, [&](Event&) { ++activations; });
  Lifecycle::shared().keyDown.add([&](int k) { keys.push_back(k); });
  push(window(SDL_WINDOWEVENT_FOCUS_LOST));
  push(window(SDL_WINDOWEVENT_FOCUS_GAINED));
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_ESCAPE;
  push(key);
  key.key.keysym.sym = SDLK_AC_BACK;
  push(key);
  host_->step();
  EXPECT_EQ(deactivations, 1);
  EXPECT_EQ(activations, 1);
  EXPECT_EQ(keys, (std::vector<int>{Lifecycle::BACK_KEY, Lifecycle::BACK_KEY}));
}

TEST_F(WindowHostTest, ClosingOrAnExitRequestEndsTheLoop) {
  EXPECT_TRUE(host_->step());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  push(quit);
  EXPECT_FALSE(host_->step());
  EXPECT_EQ(host_->run(), 0) << "run returns at once once the loop has ended";
}

TEST_F(WindowHostTest, GameAskingToExitEndsRun) {
  int frames = 0;
  host_->stage()->addEventListener(Event::ENTER_FRAME, [&](Event&) {
    if (++frames == 3) Lifecycle::shared().exit();
  });
  host_->stage()->setFrameRate(60);
  EXPECT_EQ(host_->run(), 0);
  EXPECT_EQ(frames, 3);
}

}  // namespace
}  // namespace rt
