/*
 * Runs the game on a virtual clock that moves only when a frame is asked for. Construction first
 * resets the shared services and then builds the runtime on them; after that each frame advances
 * the clock, ticks the runtime and, with frame checks on, draws. Pointer and lifecycle calls are
 * passed on at once, between frames.
 */
#include "platform/host/HeadlessHost.hpp"

#include <algorithm>

#include "platform/anim/Anim.hpp"
#include "platform/device/AdService.hpp"
#include "platform/device/DeviceInfo.hpp"
#include "platform/device/Lifecycle.hpp"
#include "platform/sound/SilentBackend.hpp"
#include "platform/sound/SoundRegistry.hpp"

namespace rt {

namespace {

// Resets what the shared services hold before the runtime (and its stage) exist.
std::vector<std::filesystem::path> resetServices(const HeadlessOptions& options) {
  // Comes first, so that the seed and the clock handed to the sound backend below are set up after
  // the reset.
  Anim::reset();
  if (options.seed) Anim::random().seed(*options.seed);
  SoundRegistry::useBackend(std::make_unique<SilentBackend>(Anim::clock()));
  AdService::replaceShared(nullptr);
  Lifecycle::shared().reset();
  DeviceInfo::shared().setScreenSize({options.screenWidth, options.screenHeight});
  return options.clipFolders.empty() ? HostRuntime::defaultClipFolders() : options.clipFolders;
}

}  // namespace

HeadlessHost::HeadlessHost(HeadlessOptions options)
    : width_(std::max(1, options.screenWidth)),
      height_(std::max(1, options.screenHeight)),
      runtime_(resetServices(options)) {
  stage()->setScreenSize(width_, height_);
  runtime_.setFrameCheck(options.checkFrames ? *options.checkFrames : FrameCheck::everyFromEnvironment());
  // Kept from frame to frame, because drawing by changes builds on the pixels already there.
  if (runtime_.frameCheck().on()) screen_ = std::make_unique<RenderSurface>(width_, height_);
}

// The body runs before the members are destroyed, so runtime_ still exists while sounds and
// animation are cleared.
HeadlessHost::~HeadlessHost() {
  SoundRegistry::shared().removeAll();
  Anim::reset();
}

void HeadlessHost::frame() {
  // The clock moves before the tick, so the frame sees its new time: at 24 frames a second, about
  // 41.67 ms later.
  Anim::clock().advance(1000.0 / stage()->frameRate());
  runtime_.tick();
  if (screen_) runtime_.render(*screen_);
}

void HeadlessHost::frames(int count) {
  for (int i = 0; i < count; ++i) frame();
}

// Whole frames only, so it may overshoot: 0.05 s at 24 frames a second runs 2 frames, about 83 ms.
// Zero or negative seconds run none.
int HeadlessHost::runFor(double seconds) {
  double end = Anim::clock().now() + seconds * 1000.0;
  int n = 0;
  // A hair of slack so that 24 frames of 1/24 s make exactly one second.
  while (Anim::clock().now() < end - 1e-6) {
    frame();
    ++n;
  }
  return n;
}

double HeadlessHost::now() const { return Anim::clock().now(); }

void HeadlessHost::move(double x, double y) {
  // Remembered because press and release take no position of their own.
  pointer_ = {x, y};
  runtime_.pointerMove(x, y);
}

void HeadlessHost::press() { runtime_.pointerDown(pointer_.x, pointer_.y); }

void HeadlessHost::release() { runtime_.pointerUp(pointer_.x, pointer_.y); }

// No frame runs between press and release, so both fall at the same virtual time.
void HeadlessHost::click(double x, double y) {
  move(x, y);
  press();
  release();
}

void HeadlessHost::backKey() { Lifecycle::shared().notifyKeyDown(Lifecycle::BACK_KEY); }

void HeadlessHost::activate() {
  stage()->activate();
  Lifecycle::shared().notifyActivate();
}

void HeadlessHost::deactivate() {
  stage()->deactivate();
  Lifecycle::shared().notifyDeactivate();
}

// Draws into a new surface, leaving screen_ alone, and does not move the clock.
std::unique_ptr<RenderSurface> HeadlessHost::render() {
  auto surface = std::make_unique<RenderSurface>(width_, height_);
  runtime_.render(*surface);
  return surface;
}

bool HeadlessHost::shot(const std::string& path) { return render()->writePng(path); }

}  // namespace rt
