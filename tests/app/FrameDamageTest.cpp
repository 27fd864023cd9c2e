// Frames drawn by their changes look like frames drawn whole: the game plays a level with a rope
// and freezing balls (shots, breaks, falling balls), opens the pause panel, restarts through the
// fade and the pre-level screen, and every few frames the surface drawn frame after frame by the
// host's runtime is compared with the whole stage drawn afresh, by the same renderer and by a
// second one, at the design size and at a phone's size.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "common/ShownChild.hpp"
#include "app/GameClasses.hpp"
#include "app/Main.hpp"
#include "platform/device/UrlOpener.hpp"
#include "platform/display/render/RenderSurface.hpp"
#include "platform/display/render/Renderer.hpp"
#include "platform/host/HeadlessHost.hpp"
#include "platform/storage/Storage.hpp"
#include "play/GameDialog.hpp"
#include "play/GameState.hpp"
#include "storage/TempDir.hpp"

namespace {

struct Size {
  int width, height;
};

class DrawnByChanges : public ::testing::TestWithParam<Size> {
 protected:
  void SetUp() override {
    rt::UrlOpener::replaceShared(std::make_unique<rt::RecordingUrlOpener>());
    rt::HeadlessOptions options;
    options.screenWidth = GetParam().width;
    options.screenHeight = GetParam().height;
    options.seed = 3;
    host = std::make_unique<rt::HeadlessHost>(options);
    GameClasses::registerWith(host->library());
    MainSetup setup = MainSetup::standard(host->stage(), host->library());
    setup.storage = std::make_shared<rt::Storage>(saves.path());
    setup.firstScreen = ScreenKind::Game;
    setup.firstLevel = "l23";
    main = Main::create(std::move(setup));
    surface = std::make_unique<rt::RenderSurface>(host->screenWidth(), host->screenHeight());
  }
  void TearDown() override {
    if (main) host->stage()->removeChild(main);
    main.reset();
    host.reset();
  }

  // One frame, drawn over the last; every few frames checked against a whole drawing.
  void frame() {
    host->frame();
    const auto& damage = host->runtime().render(*surface);
    for (const auto& r : damage) {
      EXPECT_GE(r.x, 0);
      EXPECT_GE(r.y, 0);
      EXPECT_LE(r.x + r.width, surface->width());
      EXPECT_LE(r.y + r.height, surface->height());
    }
    if (++frames % 4 == 0) compare();
  }
  void runFor(double seconds) {
    const double end = host->now() + seconds * 1000;
    while (host->now() < end - 1e-6 && !HasFailure()) frame();
  }
  // Where two pictures of the surface's size differ by more than 1 in a channel (premultiplied
  // bytes, as drawn): how many pixels, the largest difference and the first worst place.
  struct Difference {
    int beyondOne = 0, worst = 0;
    std::string where;
  };
  static Difference differences(const std::vector<std::uint8_t>& drawn, const rt::RenderSurface& whole) {
    Difference d;
    for (int y = 0; y < whole.height(); ++y) {
      const std::uint8_t* drawnRow = drawn.data() + static_cast<std::size_t>(y) * whole.strideBytes();
      const std::uint8_t* wholeRow = whole.data() + static_cast<std::size_t>(y) * whole.strideBytes();
      for (int x = 0; x < whole.width(); ++x) {
        int most = 0;
        for (int c = 0; c < 4; ++c)
          most = std::max(most, std::abs(int(drawnRow[4 * x + c]) - int(wholeRow[4 * x + c])));
        if (most <= 1) continue;
        ++d.beyondOne;
        if (most > d.worst) {
          std::ostringstream where;
          where << "(" << x << ", " << y << "): " << std::hex << "0x" << whole.pixel(x, y) << " whole";
          d.where = where.str();
          d.worst = most;
        }
      }
    }
    return d;
  }
  // The frame drawn by its changes against the whole stage drawn afresh into the same surface by
  // the same renderer, with the pictures it keeps: every pixel within 1 per channel. Then against
  // a second renderer that draws only these frames: its kept pictures come and go on frames of
  // their own (a subtree kept as a picture rounds its edges over what lies below by 1 or 2), so
  // a few pixels may be off by 2; a rectangle left out of the damage, or a picture kept past a
  // change, shows as many pixels far off.
  void compare() {
    ++compared;
    const std::size_t bytes = static_cast<std::size_t>(surface->strideBytes()) * surface->height();
    const std::vector<std::uint8_t> drawn(surface->data(), surface->data() + bytes);
    host->runtime().invalidate();
    host->runtime().render(*surface);
    const Difference same = differences(drawn, *surface);
    EXPECT_EQ(same.beyondOne, 0) << "frame " << frames << ", at " << host->now() << " ms: worst "
                                 << same.worst << " at " << same.where;

    rt::RenderSurface whole(surface->width(), surface->height());
    reference.renderStageChanges(*host->stage(), whole, 0xff000000, &host->runtime().overlay().root());
    const Difference other = differences(drawn, whole);
    EXPECT_LE(other.worst, 2) << "frame " << frames << ", at " << host->now() << " ms: " << other.where;
    EXPECT_LE(other.beyondOne, whole.width() * whole.height() / 10000)
        << "frame " << frames << ", at " << host->now() << " ms: worst " << other.where;
  }
  bool click(const std::shared_ptr<rt::DisplayObject>& root, const std::string& name) {
    return clickShown(*host, root, name);
  }
  bool waitFor(ScreenKind kind, double seconds = 6) {
    for (double t = 0; t < seconds && !HasFailure(); t += 0.05) {
      if (main->currentKind() == kind && main->loopRunning()) return true;
      runFor(0.05);
    }
    return false;
  }
  std::shared_ptr<GameState> play() const {
    return std::dynamic_pointer_cast<GameState>(main->currentState());
  }

  TempDir saves;
  std::unique_ptr<rt::HeadlessHost> host;
  std::shared_ptr<Main> main;
  std::unique_ptr<rt::RenderSurface> surface;
  rt::Renderer reference;
  int frames = 0;
  int compared = 0;
};

TEST_P(DrawnByChanges, ThroughShotsThePausePanelAndARestart) {
  ASSERT_TRUE(waitFor(ScreenKind::Game));
  runFor(0.6);  // the first ball slides into the launcher
  // Shots across the field: balls glue, break, fall; the rope swings; the cold freezes balls.
  for (double x : {200.0, 380.0, 300.0, 250.0, 340.0}) {
    host->move(x, 300);
    host->press();
    frame();
    host->release();
    runFor(1.6);
  }
  ASSERT_TRUE(play());
  ASSERT_FALSE(play()->levelResult()) << "the level is still being played";
  // The pause panel slides in over the dimmed scene.
  host->click(36, 36);
  for (int i = 0; i < 60 && !(play()->dialogClip() && play()->dialogClip()->visible()); ++i) runFor(0.1);
  ASSERT_TRUE(play()->dialogClip() && play()->dialogClip()->visible());
  runFor(1);
  // Restart: the fade to the pre-level screen and back into a new play screen.
  ASSERT_TRUE(click(play()->dialogClip(), "restart_btn"));
  ASSERT_TRUE(waitFor(ScreenKind::Loading));
  runFor(4);
  ASSERT_TRUE(click(main->currentState(), "play_btn"));
  ASSERT_TRUE(waitFor(ScreenKind::Game));
  runFor(1);
  EXPECT_GT(compared, 100);
}

TEST_P(DrawnByChanges, AnUnchangedFrameDrawsNothing) {
  ASSERT_TRUE(waitFor(ScreenKind::Game));
  runFor(0.6);
  // Nothing moves between two drawings without a frame between them.
  host->runtime().render(*surface);
  EXPECT_TRUE(host->runtime().render(*surface).empty());
  // After invalidate the whole surface is drawn again.
  host->runtime().invalidate();
  const auto& whole = host->runtime().render(*surface);
  ASSERT_EQ(whole.size(), 1u);
  EXPECT_EQ(whole[0], (rt::DamageRect{0, 0, surface->width(), surface->height()}));
}

INSTANTIATE_TEST_SUITE_P(Sizes, DrawnByChanges, ::testing::Values(Size{584, 853}, Size{1080, 1577}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
