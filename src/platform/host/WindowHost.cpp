/*
 * Opens the SDL window and drives the game in it. run waits for events until a frame is due, then
 * step drains the queue, ticks the runtime and presents what changed. layout ties the parts
 * together after a size change: it fixes the output size, the viewport inside it and the surface
 * the runtime draws into, and the mouse conversion relies on the same numbers. Anything that ends
 * the game clears running_, which the loops test between their stages.
 */
#include "platform/host/WindowHost.hpp"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/anim/Anim.hpp"
#include "platform/device/DeviceInfo.hpp"
#include "platform/device/Lifecycle.hpp"
#include "platform/sound/MixerBackend.hpp"
#include "platform/sound/SilentBackend.hpp"
#include "platform/sound/SoundRegistry.hpp"

namespace rt {

namespace {

// Has meaning only as a difference between two readings; being a performance counter rather than
// the time of day, it suits frame pacing.
double secondsNow() {
  return static_cast<double>(SDL_GetPerformanceCounter()) /
         static_cast<double>(SDL_GetPerformanceFrequency());
}

// Tries the area left free by panels and docks, then the full desktop mode, then a fixed size, so
// the window fit gets a usable room even when SDL can report nothing.
PixelRect desktopRoom() {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0)
    return {usable.x, usable.y, usable.w, usable.h};
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(0, &mode) == 0) return {0, 0, mode.w, mode.h};
  return {0, 0, 1024, 768};
}

}  // namespace

// The runtime is built even when video, window or presenter fails, so stage() and library() work
// on a host whose ok() is false. In that case running_ is cleared and the remaining window setup
// is skipped.
WindowHost::WindowHost(WindowOptions options) {
  Anim::reset();
  Anim::clock().setMode(Clock::Mode::Real);
  Lifecycle::shared().reset();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "frostpop: no video: %s\n", SDL_GetError());
  } else {
    startedVideo_ = true;
    int w = options.width, h = options.height;
    if (w <= 0 || h <= 0) {
      PixelRect room = desktopRoom();
      PixelRect fit =
          WindowFit::windowFor(room.width, room.height, Stage::DESIGN_WIDTH, Stage::DESIGN_HEIGHT);
      w = fit.width;
      h = fit.height;
    }
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) std::fprintf(stderr, "frostpop: no window: %s\n", SDL_GetError());
  }
  if (window_) {
    presenter_ = std::make_unique<WindowPresenter>(window_);
    // A window that cannot show anything counts as no window: dropping it here lets ok() and run()
    // test window_ alone.
    if (!presenter_->ok()) {
      presenter_.reset();
      SDL_DestroyWindow(window_);
      window_ = nullptr;
    }
  }
  const char* trace = SDL_getenv("FROSTPOP_TRACE_FRAMES");
  // An empty value or "0" leaves tracing off; any other value turns it on.
  trace_ = trace && *trace && std::strcmp(trace, "0") != 0;
  SoundRegistry::useBackend(std::make_unique<MixerBackend>());
  runtime_ = std::make_unique<HostRuntime>(options.clipFolders.empty() ? HostRuntime::defaultClipFolders()
                                                                       : options.clipFolders);
  // FROSTPOP_CHECK_FRAMES=N: every N-th frame is also drawn whole and compared (FrameCheck).
  runtime_->setFrameCheck(FrameCheck::everyFromEnvironment());
  if (!window_) {
    running_ = false;
    return;
  }
  SDL_SetWindowMinimumSize(window_, 146, 213);
  // The size is read back because the window system may not grant the one asked for. It is also
  // the starting point for the first proportional resize.
  SDL_GetWindowSize(window_, &lastWidth_, &lastHeight_);
  // The game reads the screen once, at start: the window as it opened.
  DeviceInfo::shared().setScreenSize({lastWidth_, lastHeight_});
  stage()->setScreenSize(lastWidth_, lastHeight_);
  arrow_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
  hand_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
  // Needs presenter_ and runtime_ in place, and creates the first surface.
  layout();
}

// The order matters: the frame check summary is read while the runtime exists, and the presenter
// goes before the window its renderer or surface is tied to. The sound registry is shared beyond
// this object, so it is handed a silent backend. The video subsystem is quit only if this object
// started it, since SDL counts those calls.
WindowHost::~WindowHost() {
  if (runtime_ && runtime_->frameCheck().on())
    std::fprintf(stderr, "frostpop: frame check: %s\n", runtime_->frameCheck().summary().c_str());
  SoundRegistry::useBackend(std::make_unique<SilentBackend>(Anim::clock()));
  runtime_.reset();
  presenter_.reset();
  if (window_) SDL_DestroyWindow(window_);
  if (arrow_) SDL_FreeCursor(arrow_);
  if (hand_) SDL_FreeCursor(hand_);
  if (startedVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  Anim::reset();
}

int WindowHost::windowWidth() const {
  int w = 0, h = 0;
  if (window_) SDL_GetWindowSize(window_, &w, &h);
  return w;
}

int WindowHost::windowHeight() const {
  int w = 0, h = 0;
  if (window_) SDL_GetWindowSize(window_, &w, &h);
  return h;
}

void WindowHost::layout() {
  // Must come first, because the presenter reads the new output size here and the viewport is
  // computed from it. On high-DPI displays this size can exceed the window's own units.
  presenter_->resized();
  outputWidth_ = presenter_->outputWidth();
  outputHeight_ = presenter_->outputHeight();
  viewport_ =
      WindowFit::viewportIn(outputWidth_, outputHeight_, stage()->designWidth(), stage()->designHeight());
  redrawWhole();
  // A surface of the right size is kept. Its old contents do no harm, since the whole frame has
  // just been marked for redrawing.
  if (surface_ && surface_->width() == viewport_.width && surface_->height() == viewport_.height) return;
  surface_ = std::make_unique<RenderSurface>(viewport_.width, viewport_.height);
}

// Both flags are needed: the runtime's makes it draw the full stage again, the presenter's makes
// it show the full window, including the black bars that no stage damage covers.
void WindowHost::redrawWhole() {
  runtime_->invalidate();
  presenter_->invalidate();
}

// Converts in two steps, window units to output pixels, then viewport pixels to design units. With
// a 584 x 853 design and window on a 1168 x 1706 output, x = 292 becomes pixel 584 and then stage
// 292. Points on the black bars are not clamped and fall outside the design area, for example
// below zero on the left.
Point WindowHost::toStage(int windowX, int windowY) const {
  int ww = 1, wh = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  double px = windowX * static_cast<double>(outputWidth_) / std::max(1, ww);
  double py = windowY * static_cast<double>(outputHeight_) / std::max(1, wh);
  return {(px - viewport_.x) * stage()->designWidth() / viewport_.width,
          (py - viewport_.y) * stage()->designHeight() / viewport_.height};
}

void WindowHost::handle(const SDL_Event& e) {
  Lifecycle& lifecycle = Lifecycle::shared();
  switch (e.type) {
    case SDL_QUIT:
      running_ = false;
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          stage()->activate();
          lifecycle.notifyActivate();
          redrawWhole();
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          stage()->deactivate();
          lifecycle.notifyDeactivate();
          redrawWhole();
          break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
          redrawWhole();
          break;
        case SDL_WINDOWEVENT_LEAVE:
          runtime_->pointerLeave();
          break;
        case SDL_WINDOWEVENT_CLOSE:
          running_ = false;
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
          int w = e.window.data1, h = e.window.data2;
          PixelRect keep = WindowFit::proportional(lastWidth_, lastHeight_, w, h, stage()->designWidth(),
                                                   stage()->designHeight());
          // The corrected size is remembered, not the dragged one, because SDL_SetWindowSize can
          // raise this event again and the next comparison should start from the size just asked
          // for.
          lastWidth_ = keep.width;
          lastHeight_ = keep.height;
          if (keep.width != w || keep.height != h) SDL_SetWindowSize(window_, keep.width, keep.height);
          layout();
          break;
        }
        default:
          break;
      }
      break;
    case SDL_MOUSEMOTION: {
      Point p = toStage(e.motion.x, e.motion.y);
      runtime_->pointerMove(p.x, p.y);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.button != SDL_BUTTON_LEFT) break;
      Point p = toStage(e.button.x, e.button.y);
      // The pointer is moved first, so that hover state matches the place of the click even if no
      // motion event came before it.
      runtime_->pointerMove(p.x, p.y);
      if (e.type == SDL_MOUSEBUTTONDOWN)
        runtime_->pointerDown(p.x, p.y);
      else
        runtime_->pointerUp(p.x, p.y);
      break;
    }
    case SDL_KEYDOWN:
      // A held key is reported once; its automatic repeats are dropped.
      if (e.key.repeat) break;
      if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)
        lifecycle.notifyKeyDown(Lifecycle::BACK_KEY);
      else
        lifecycle.notifyKeyDown(static_cast<int>(e.key.keysym.sym));
      break;
    default:
      break;
  }
}

void WindowHost::frame() {
  runtime_->tick();
  // Checked after the tick, so an exit asked for during this frame takes effect at once and step
  // skips the present.
  if (Lifecycle::shared().exitRequested()) running_ = false;
  if (Lifecycle::shared().keepAwake())
    SDL_DisableScreenSaver();
  else
    SDL_EnableScreenSaver();
  // Setting a cursor talks to the window system even when it is the one shown: only on a change.
  SDL_Cursor* cursor = runtime_->handCursor() ? hand_ : arrow_;
  if (cursor != SDL_GetCursor()) SDL_SetCursor(cursor);
}

void WindowHost::present() {
  if (!surface_) return;
  const auto& damage = runtime_->render(*surface_);
  // Counts every frame rendered, including those where nothing reaches the window, so the numbers
  // in the trace can have gaps.
  ++frames_;
  if (!presenter_->present(*surface_, viewport_, damage) || !trace_) return;
  long long pixels = 0;
  for (const auto& r : presenter_->shown()) pixels += static_cast<long long>(r.width) * r.height;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  // Nanoseconds divided by 1000 give microseconds, which fill the six digits after the point.
  std::fprintf(stderr, "frostpop: frame %llu presented: %zu rects, %lld px, at %lld.%06ld\n",
               static_cast<unsigned long long>(frames_), presenter_->shown().size(), pixels,
               static_cast<long long>(now.tv_sec), now.tv_nsec / 1000);
}

// Input is handled before the tick so that it affects this very frame. A quit found in the queue
// leaves the later events unhandled and runs no further frame.
bool WindowHost::step() {
  if (!running_) return false;
  SDL_Event e;
  while (running_ && SDL_PollEvent(&e)) handle(e);
  if (!running_) return false;
  frame();
  if (running_) present();
  return running_;
}

int WindowHost::run() {
  if (!window_) return 1;
  double next = secondsNow();
  while (running_) {
    // Sleep in the event queue until the next frame is due; input is handled as it comes.
    for (;;) {
      double remaining = next - secondsNow();
      // Truncated to whole milliseconds, so less than 1 ms left counts as due and the frame starts
      // slightly early. After each event the remaining time is worked out anew, so a busy mouse
      // does not delay the frame.
      int ms = static_cast<int>(remaining * 1000);
      if (ms < 1 || !running_) break;
      SDL_Event e;
      if (SDL_WaitEventTimeout(&e, ms)) handle(e);
    }
    if (!step()) break;
    double period = 1.0 / stage()->frameRate();
    // Added to the due time rather than to now, so small delays do not add up. With a period of 20
    // ms and a frame due at 0, finishing at 30 leaves next at 20 and the following frame runs at
    // once; finishing at 45 exceeds two periods, and next restarts from 45.
    next += period;
    // After a stall (a dragged window, a slow frame) go on from now rather than race to catch up.
    if (next < secondsNow() - period) next = secondsNow();
  }
  return 0;
}

}  // namespace rt
