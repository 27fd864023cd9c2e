// The window's fit to the desktop, its loop and what it presents, on SDL's dummy video driver.
#include <SDL.h>

#include <cstdlib>

#include "host/HostFixtures.hpp"
#include "platform/anim/Anim.hpp"
#include "platform/device/DeviceInfo.hpp"
#include "platform/device/Lifecycle.hpp"
#include "platform/display/MouseEvent.hpp"
#include "platform/host/WindowHost.hpp"
#include "platform/host/WindowPresenter.hpp"

namespace rt {
namespace {

TEST(WindowFit, DesignSizeWhereThereIsRoomElseScaledDownInProportion) {
  struct Case {
    int usableW, usableH;
    int w, h;
  };
  // 40 pixels of the usable height go to the title bar. The laptop keeps 728 - 40 = 688, and 584 *
  // 688 / 853 is about 471. The narrow desktop limits the width to 400, and 853 * 400 / 584 is
  // about 584.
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
  // The stage is centred in the space left over: (1000 - 584) / 2 = 208 at the sides, while (1000
  // - 853) / 2 = 73.5 is cut to 73 at the top.
  EXPECT_EQ(WindowFit::viewportIn(584, 853, 584, 853), (PixelRect{0, 0, 584, 853}));
  EXPECT_EQ(WindowFit::viewportIn(1000, 853, 584, 853), (PixelRect{208, 0, 584, 853}));
  EXPECT_EQ(WindowFit::viewportIn(584, 1000, 584, 853), (PixelRect{0, 73, 584, 853}));
  // Dragging the width leads the height, and the other way round.
  EXPECT_EQ(WindowFit::proportional(584, 853, 292, 853, 584, 853), (PixelRect{0, 0, 292, 427}));
  // The arguments are the old window size, the size asked for and the stage's proportions.
  // Whichever side changed decides the other: width 292 gives 426.5, rounded to 427, and height
  // 1706 gives 1168.
  EXPECT_EQ(WindowFit::proportional(584, 853, 584, 1706, 584, 853), (PixelRect{0, 0, 1168, 1706}));
}

// Gives each test a fresh host with a window of half the design size, plus helpers that queue SDL
// events for the next step to handle.
class WindowHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The host is built here rather than in the constructor so that a machine without a video
    // driver can skip the test; a skip in SetUp keeps the test body from running.
    host_ = std::make_unique<WindowHost>(options());
    if (!host_->ok()) GTEST_SKIP() << "no video driver";
  }
  // Ends the host while the clip folder still exists, because members are destroyed only after
  // TearDown.
  void TearDown() override { host_.reset(); }
  WindowOptions options() {
    WindowOptions o;
    o.clipFolders = {clips_.path()};
    o.width = 292;
    o.height = 427;
    return o;
  }
  // SDL copies the event into its queue, so passing the address of a local is fine and callers may
  // change and push the same event again.
  static void push(SDL_Event e) { SDL_PushEvent(&e); }
  // The braces zero the fields that are not set here, and the button state follows from the event
  // type so that the two cannot disagree.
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

  // Declared before host_, so the folder and its clips exist before the host loads them and
  // outlive it.
  test::ClipFolder clips_{test::TARGET_CLIPS};
  std::unique_ptr<WindowHost> host_;
};

TEST_F(WindowHostTest, ScreenSizeIsTheWindowAtStartAndTheClockIsReal) {
  EXPECT_EQ(host_->stage()->fullScreenWidth(), 292);
  EXPECT_EQ(host_->stage()->fullScreenHeight(), 427);
  // The device information is shared state that the host has to fill in; game code reading it must
  // see the window's size, not the desktop's.
  EXPECT_EQ(DeviceInfo::shared().screenSize().width, 292);
  // Unlike the headless host, the window runs on real time, so tests here count steps and frames
  // rather than elapsed milliseconds.
  EXPECT_EQ(Anim::clock().mode(), Clock::Mode::Real);
}

// This does not use the fixture, whose SetUp would build the host before the test could set the
// variable.
TEST(WindowHostCheck, TheEnvironmentTurnsTheFrameCheckOn) {
  test::ClipFolder clips(test::TARGET_CLIPS);
  WindowOptions o;
  o.clipFolders = {clips.path()};
  o.width = 292;
  o.height = 427;
  ::setenv("FROSTPOP_CHECK_FRAMES", "2", 1);
  // The variable is removed right after construction, yet the check must stay on below, so its
  // value has to be read by then.
  WindowHost host(o);
  ::unsetenv("FROSTPOP_CHECK_FRAMES");
  if (!host.ok()) GTEST_SKIP() << "no video driver";
  auto target = host.library().create("Target");
  host.stage()->addChild(target);
  for (int i = 0; i < 6; ++i) {
    // Moving the target each step gives each frame something to redraw. Six steps with a check on
    // every second one make three checks, none of which may differ.
    target->setX(i * 3);
    ASSERT_TRUE(host.step());
  }
  EXPECT_EQ(host.runtime().frameCheck().every(), 2);
  EXPECT_EQ(host.runtime().frameCheck().checked(), 3u);
  EXPECT_EQ(host.runtime().frameCheck().differed(), 0u);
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
  // Press and release wait in the queue together, and a single step must handle both and produce
  // the click.
  push(button(SDL_MOUSEBUTTONUP, 75, 60));
  EXPECT_TRUE(host_->step());
  EXPECT_EQ(clicks, 1);
  // The window is 427 high, not exactly half of 853, so the converted position may be off by a
  // fraction of a pixel.
  EXPECT_NEAR(x, 150, 0.5);
  EXPECT_NEAR(y, 120, 0.5);
}

TEST_F(WindowHostTest, FocusBecomesActivationAndEscapeTheBackKey) {
  int deactivations = 0, activations = 0;
  std::vector<int> keys;
  host_->stage()->addEventListener(Event::DEACTIVATE, [&](Event&) { ++deactivations; });
  host_->stage()->addEventListener(Event::ACTIVATE, [&](Event&) { ++activations; });
  Lifecycle::shared().keyDown.add([&](int k) { keys.push_back(k); });
  // Loss and return of focus are handled in the same step, and neither may cancel the other: the
  // stage has to hear of each once.
  push(window(SDL_WINDOWEVENT_FOCUS_LOST));
  push(window(SDL_WINDOWEVENT_FOCUS_GAINED));
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_ESCAPE;
  push(key);
  // The Back key of an Android device arrives as its own key code and must give the same key as
  // Escape. The event is reused because push already copied the first one.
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
  // The step that reads the quit event already returns false, and the ended state lasts, so run
  // afterwards must not start the loop again.
  push(quit);
  EXPECT_FALSE(host_->step());
  EXPECT_EQ(host_->run(), 0) << "run returns at once once the loop has ended";
}

TEST_F(WindowHostTest, GameAskingToExitEndsRun) {
  int frames = 0;
  host_->stage()->addEventListener(Event::ENTER_FRAME, [&](Event&) {
    // The request comes from inside a frame. That frame may finish, but a fourth must not start,
    // which the count at the end checks.
    if (++frames == 3) Lifecycle::shared().exit();
  });
  // The loop waits in real time, so a higher rate keeps the test short: three frames take about 50
  // ms.
  host_->stage()->setFrameRate(60);
  EXPECT_EQ(host_->run(), 0);
  EXPECT_EQ(frames, 3);
}

// A window of 300 x 427 holding a stage of 292 x 427 at x 4, black bands left and right.
class WindowPresenterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // SDL counts initialisations of a subsystem, so the matching SDL_QuitSubSystem in TearDown
    // does not shut down video for others who still use it.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no video driver";
    window_ = SDL_CreateWindow("test", 0, 0, 300, 427, SDL_WINDOW_HIDDEN);
    if (!window_) GTEST_SKIP() << "no window";
  }
  void TearDown() override {
    // The presenter draws to window_, so it has to go before the window is destroyed.
    presenter_.reset();
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  // The path is checked as well as requested; otherwise a presenter that fell back to another way
  // of drawing would leave the wanted one untested. A failed ASSERT here returns only from this
  // helper.
  void make(WindowPresenter::Path prefer = WindowPresenter::Path::WindowSurface) {
    presenter_ = std::make_unique<WindowPresenter>(window_, prefer);
    ASSERT_TRUE(presenter_->ok());
    ASSERT_EQ(presenter_->path(), prefer);
  }
  // Fills the whole frame with the new colour but passes on only the given damage. Pixels outside
  // the damage must therefore keep the old colour in the window, which shows whether too much was
  // copied.
  bool present(std::uint32_t colour, const std::vector<DamageRect>& damage) {
    frame_.clear(colour);
    return presenter_->present(frame_, VIEWPORT, damage);
  }
  // A pixel of the window's own surface, 0xRRGGBB.
  std::uint32_t shownPixel(int x, int y) const {
    // Reads pixels as 32-bit values, so it needs a window surface of that depth. The pitch is in
    // bytes, which is why the row is found before the cast. SDL_GetRGB then removes the dependence
    // on channel order.
    SDL_Surface* s = SDL_GetWindowSurface(window_);
    auto* row = static_cast<const std::uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
    Uint8 r, g, b;
    SDL_GetRGB(reinterpret_cast<const std::uint32_t*>(row)[x], s->format, &r, &g, &b);
    return (r << 16) | (g << 8) | b;
  }

  // (300 - 292) / 2 = 4 pixels of black on either side of the stage.
  static constexpr PixelRect VIEWPORT{4, 0, 292, 427};
  static constexpr PixelRect WHOLE{0, 0, 300, 427};
  SDL_Window* window_ = nullptr;
  std::unique_ptr<WindowPresenter> presenter_;
  RenderSurface frame_{292, 427};
};

TEST_F(WindowPresenterTest, ShowsOnlyTheChangedRectanglesAndNothingWhenNothingChanged) {
  make();
  EXPECT_EQ(presenter_->outputWidth(), 300);
  EXPECT_EQ(presenter_->outputHeight(), 427);
  ASSERT_TRUE(present(0xffff0000, {}));  // the first present is whole, whatever changed
  EXPECT_EQ(presenter_->shown(), (std::vector<PixelRect>{WHOLE}));
  EXPECT_EQ(shownPixel(1, 200), 0x000000u);
  EXPECT_EQ(shownPixel(150, 200), 0xff0000u);

  struct Case {
    const char* what;
    std::vector<DamageRect> damage;
    std::vector<PixelRect> shown;  // in the window
  };
  // Damage is given in frame coordinates and shown in window coordinates, 4 further right, so x 10
  // becomes 14. It is first cut to the frame: {-10, 400, 30, 100} keeps x 0..20 and y 400..427,
  // which gives {4, 400, 20, 27}. A rectangle starting at 292 touches no frame pixel, and an empty
  // one is dropped.
  const Case cases[] = {
      {"nothing changed", {}, {}},
      {"one rectangle", {{10, 20, 30, 40}}, {{14, 20, 30, 40}}},
      {"two corners", {{0, 0, 5, 5}, {280, 420, 12, 7}}, {{4, 0, 5, 5}, {284, 420, 12, 7}}},
      {"partly outside the frame", {{-10, 400, 30, 100}}, {{4, 400, 20, 27}}},
      {"outside the frame", {{292, 0, 10, 10}, {0, 0, 0, 0}}, {}},
  };
  std::uint32_t colour = 0xff000010;
  for (const auto& c : cases) {
    const auto before = presenter_->presents();
    // A new colour per case lets the pixel checks tell this present from the ones before it.
    colour += 0x10;
    // When nothing is left after clipping, present returns false and the counter stands still.
    EXPECT_EQ(present(colour, c.damage), !c.shown.empty()) << c.what;
    EXPECT_EQ(presenter_->presents(), before + (c.shown.empty() ? 0 : 1)) << c.what;
    if (c.shown.empty()) continue;
    EXPECT_EQ(presenter_->shown(), c.shown) << c.what;
    // The first and last pixel of each rectangle are checked, which catches a shift or a size that
    // is one pixel short.
    for (const auto& r : c.shown) {
      EXPECT_EQ(shownPixel(r.x, r.y), colour & 0xffffff) << c.what;
      EXPECT_EQ(shownPixel(r.x + r.width - 1, r.y + r.height - 1), colour & 0xffffff) << c.what;
    }
  }
  // No case touched the middle of the stage or the bands: they still show the first frame.
  EXPECT_EQ(shownPixel(150, 200), 0xff0000u);
  EXPECT_EQ(shownPixel(1, 200), 0x000000u);
  EXPECT_EQ(shownPixel(298, 10), 0x000000u);
}

TEST_F(WindowPresenterTest, InvalidateAndResizeShowTheWholeWindowBandsIncluded) {
  make();
  ASSERT_TRUE(present(0xffff0000, {}));
  // Something else drew over the window (an expose): the bands must come back black.
  SDL_Surface* s = SDL_GetWindowSurface(window_);
  // Green appears in none of the frames, so any pixel left over from this fill would be noticed at
  // the corners.
  SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0, 255, 0));
  // After this the next present covers the whole window even with no damage. It counts for one
  // present only, as the false result below shows.
  presenter_->invalidate();
  ASSERT_TRUE(present(0xff0000ff, {}));
  EXPECT_EQ(presenter_->shown(), (std::vector<PixelRect>{WHOLE}));
  EXPECT_EQ(shownPixel(0, 0), 0x000000u);
  EXPECT_EQ(shownPixel(299, 426), 0x000000u);
  EXPECT_EQ(shownPixel(150, 200), 0x0000ffu);
  EXPECT_FALSE(present(0xff0000ff, {})) << "whole once, then only what changes";

  SDL_SetWindowSize(window_, 400, 584);
  // The presenter is told of the new size explicitly; its output size and the next whole present
  // depend on that.
  presenter_->resized();
  EXPECT_EQ(presenter_->outputWidth(), 400);
  EXPECT_EQ(presenter_->outputHeight(), 584);
  RenderSurface bigger(400, 584);
  bigger.clear(0xff00ff00);
  // The frame fills the window exactly, so there are no bands, and the empty damage list does not
  // prevent a whole present after a resize.
  ASSERT_TRUE(presenter_->present(bigger, {0, 0, 400, 584}, {}));
  EXPECT_EQ(presenter_->shown(), (std::vector<PixelRect>{{0, 0, 400, 584}}));
  EXPECT_EQ(shownPixel(399, 583), 0x00ff00u);
}

TEST_F(WindowPresenterTest, TheTexturePathPresentsOnlyWhenSomethingChanged) {
  make(WindowPresenter::Path::Texture);
  ASSERT_TRUE(present(0xffff0000, {}));
  EXPECT_EQ(presenter_->shown(), (std::vector<PixelRect>{WHOLE}));
  EXPECT_FALSE(present(0xffff0000, {}));
  EXPECT_TRUE(present(0xff00ff00, {{10, 10, 5, 5}}));
  // The first present and the one with damage are counted; the call that returned false is not.
  EXPECT_EQ(presenter_->presents(), 2u);
  presenter_->invalidate();
  EXPECT_TRUE(present(0xff00ff00, {}));
}

// The host on a window wider than the stage's proportions: the stage at x 4, bands beside it.
class WindowHostPresentTest : public WindowHostTest {
 protected:
  void SetUp() override {
    WindowOptions o = options();
    // Only the width differs from the base fixture. The stage keeps 292 x 427, which leaves the
    // 4-pixel bands these tests look at. The base SetUp is not called, so just one window is made,
    // while TearDown is inherited.
    o.width = 300;
    host_ = std::make_unique<WindowHost>(o);
    if (!host_->ok()) GTEST_SKIP() << "no video driver";
  }
  // What the last present showed, in the window, or nothing when the step presented nothing.
  std::vector<PixelRect> step() {
    // Comparing the counter tells an idle step from one that presented again; the rectangles alone
    // could be those of an earlier step.
    const auto before = host_->presenter().presents();
    // An ASSERT cannot be used in a function that returns a value, so a step that fails is
    // recorded and the test goes on.
    EXPECT_TRUE(host_->step());
    if (host_->presenter().presents() == before) return {};
    return host_->presenter().shown();
  }
};

TEST_F(WindowHostPresentTest, ExposeShowAndFocusChangesPresentTheWholeWindow) {
  ASSERT_EQ(host_->viewport(), (PixelRect{4, 0, 292, 427}));
  EXPECT_EQ(step(), (std::vector<PixelRect>{{0, 0, 300, 427}})) << "the first frame";
  for (Uint8 event : {SDL_WINDOWEVENT_EXPOSED, SDL_WINDOWEVENT_SHOWN, SDL_WINDOWEVENT_RESTORED,
                      SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED}) {
    // An ordinary frame shows at most the stage, never the bands.
    for (const auto& r : step()) {
      // The stage spans x 4 to 4 + 292 = 296. Running an ordinary step before each event also
      // shows that the whole present of the previous event did not carry over.
      EXPECT_GE(r.x, 4);
      EXPECT_LE(r.x + r.width, 296);
    }
    push(window(event));
    EXPECT_EQ(step(), (std::vector<PixelRect>{{0, 0, 300, 427}})) << int(event);
  }
}

TEST_F(WindowHostPresentTest, ResizingPresentsTheWholeWindowAtItsNewSize) {
  // Uses up the first frame's whole present, so that the one checked below can only come from the
  // resize.
  step();
  SDL_Event resized = window(SDL_WINDOWEVENT_SIZE_CHANGED);
  // Only the width differs from the window's 300 x 427, so it leads: 853 * 400 / 584 is about 584.
  // The window ends up at that height, and the stage fills it without bands.
  resized.window.data1 = 400;  // dragged wider: the height follows
  resized.window.data2 = 427;
  push(resized);
  EXPECT_EQ(step(), (std::vector<PixelRect>{{0, 0, 400, 584}}));
  EXPECT_EQ(host_->viewport(), (PixelRect{0, 0, 400, 584}));
  EXPECT_EQ(host_->windowWidth(), 400);
  EXPECT_EQ(host_->windowHeight(), 584);
}

}  // namespace
}  // namespace rt
