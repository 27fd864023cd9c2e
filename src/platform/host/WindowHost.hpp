#pragma once
// The game's window: an SDL window of the design proportions that fits the desktop (584 x 853
// where there is room), keeping its proportions when resized. Each frame the stage is drawn
// with cairo at the window's own pixel size over the last frame, and only the rectangles that
// changed are presented (WindowPresenter); a frame in which nothing changed presents nothing.
// Resizing, exposing and focus changes present the whole window again.
// Frames are paced at the stage's frame rate by waiting for events until the next frame is due
// (no busy waiting); the clock follows real time. The mouse becomes pointer input in stage
// coordinates, window focus becomes activate/deactivate, Escape and AC_BACK are the back key,
// and closing the window (or the game asking to exit) ends the loop. Sound plays through
// SDL2_mixer. The screen size the game reads is the window's size at start. With
// FROSTPOP_TRACE_FRAMES set in the environment each present is logged to stderr (what it
// showed and the wall-clock time), for measuring the game from outside. With
// FROSTPOP_CHECK_FRAMES=N every N-th frame is also drawn whole by a fresh renderer and compared
// with the frame drawn by its changes; differences are logged (FrameCheck).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/host/HostRuntime.hpp"
#include "platform/host/WindowFit.hpp"
#include "platform/host/WindowPresenter.hpp"

struct SDL_Window;
struct SDL_Cursor;
union SDL_Event;

namespace rt {

struct WindowOptions {
  std::string title = "frostpop";
  // Clip folders; empty for the asset folders (HostRuntime::defaultClipFolders).
  std::vector<std::filesystem::path> clipFolders;
  // A fixed window size instead of the fit to the desktop (0: fit).
  int width = 0;
  int height = 0;
};

class WindowHost {
 public:
  explicit WindowHost(WindowOptions options = {});
  ~WindowHost();
  WindowHost(const WindowHost&) = delete;
  WindowHost& operator=(const WindowHost&) = delete;

  // False when no window could be made (the reason was logged).
  bool ok() const { return window_ != nullptr; }
  const std::shared_ptr<Stage>& stage() const { return runtime_->stage(); }
  ClipLibrary& library() { return runtime_->library(); }
  HostRuntime& runtime() { return *runtime_; }

  // Runs frames until the window is closed or the game asks to exit; the exit status.
  int run();
  // One pass of the loop without waiting: pending events, one frame, present. False once the
  // loop has ended. For tests and embedding.
  bool step();
  bool running() const { return running_; }
  // The stage's rectangle in the window's output pixels.
  PixelRect viewport() const { return viewport_; }
  int windowWidth() const;
  int windowHeight() const;
  // What reaches the screen (tests look at what each present showed).
  const WindowPresenter& presenter() const { return *presenter_; }

 private:
  void handle(const SDL_Event& e);
  void frame();
  void present();
  void layout();
  void redrawWhole();
  Point toStage(int windowX, int windowY) const;

  SDL_Window* window_ = nullptr;
  std::unique_ptr<WindowPresenter> presenter_;
  SDL_Cursor* arrow_ = nullptr;
  SDL_Cursor* hand_ = nullptr;
  std::unique_ptr<HostRuntime> runtime_;
  std::unique_ptr<RenderSurface> surface_;
  PixelRect viewport_;
  int outputWidth_ = 0;
  int outputHeight_ = 0;
  int lastWidth_ = 0;
  int lastHeight_ = 0;
  bool running_ = true;
  bool startedVideo_ = false;
  bool trace_ = false;
  std::uint64_t frames_ = 0;
};

}  // namespace rt
