#pragma once
// The game's display list without a window or a sound device, in virtual time: every frame
// moves the one clock by 1 / frame rate (the stage's rate at that frame), so any number of
// frames runs in no time and the same inputs give the same frames. Pointer actions take stage
// coordinates; any frame can be saved as PNG at the screen size. Tests, benchmarks and the
// harness drive the game through it. Only one host exists at a time: it resets the shared clock,
// timers, tweens, sounds, advertising stand-in and lifecycle when made.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/host/HostRuntime.hpp"

namespace rt {

struct HeadlessOptions {
  // The screen the game is shown on, in pixels (the stage is stretched to it).
  int screenWidth = 584;
  int screenHeight = 853;
  // Clip folders; empty for the asset folders (HostRuntime::defaultClipFolders).
  std::vector<std::filesystem::path> clipFolders;
  // Seed of the game's one random source; none keeps the source as it is.
  std::optional<std::uint64_t> seed;
  // Every N-th frame checked against a whole redraw (FrameCheck; 0: none); none reads
  // FROSTPOP_CHECK_FRAMES from the environment. With checks on, every frame is drawn by its
  // changes into one screen surface kept by the host, as the window host draws them.
  std::optional<int> checkFrames = std::nullopt;
};

class HeadlessHost {
 public:
  explicit HeadlessHost(HeadlessOptions options = {});
  ~HeadlessHost();
  HeadlessHost(const HeadlessHost&) = delete;
  HeadlessHost& operator=(const HeadlessHost&) = delete;

  const std::shared_ptr<Stage>& stage() const { return runtime_.stage(); }
  ClipLibrary& library() { return runtime_.library(); }
  HostRuntime& runtime() { return runtime_; }
  int screenWidth() const { return width_; }
  int screenHeight() const { return height_; }

  // One frame: the clock moves by 1000 / frame rate ms, then the frame runs.
  void frame();
  void frames(int count);
  // Frames until the clock has moved by at least `seconds`; returns the frames run.
  int runFor(double seconds);
  // Milliseconds of virtual time since the host was made.
  double now() const;

  // Pointer actions, stage coordinates. press and release act where the pointer is.
  void move(double x, double y);
  void press();
  void release();
  void click(double x, double y);
  // The back key, window focus.
  void backKey();
  void activate();
  void deactivate();

  // The current frame at the screen size (stage plus overlay).
  std::unique_ptr<RenderSurface> render();
  // Renders and writes the current frame; false (with a log line) when it cannot be written.
  bool shot(const std::string& path);

  // The check of frames against a whole redraw (off unless asked for).
  const FrameCheck& frameCheck() const { return runtime_.frameCheck(); }

 private:
  int width_;
  int height_;
  HostRuntime runtime_;
  Point pointer_;
  std::unique_ptr<RenderSurface> screen_;  // frames drawn by their changes, while they are checked
};

}  // namespace rt
