#pragma once
// What the window host and the headless host share: the stage, the clip library, the renderer
// and the ad overlay, the order of one frame and the way pointer input reaches the stage past
// the overlay. The clock itself belongs to the host (real or virtual time).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/display/Stage.hpp"
#include "platform/display/render/FrameCheck.hpp"
#include "platform/display/render/RenderSurface.hpp"
#include "platform/display/render/Renderer.hpp"
#include "platform/host/AdOverlay.hpp"
#include "platform/library/ClipLibrary.hpp"

namespace rt {

class HostRuntime {
 public:
  // Loads the clip library from these folders (a missing one is skipped); load errors are
  // logged and the files that did load stay usable.
  explicit HostRuntime(const std::vector<std::filesystem::path>& clipFolders);

  // assets/clips of the built assets and of the source assets, each folder once.
  static std::vector<std::filesystem::path> defaultClipFolders();

  const std::shared_ptr<Stage>& stage() const { return stage_; }
  ClipLibrary& library() { return library_; }
  const ClipLibrary::LoadResult& loadResult() const { return loadResult_; }
  Renderer& renderer() { return renderer_; }
  AdOverlay& overlay() { return overlay_; }

  // One frame after the host has moved the clock: due timers and tweens, the stage's frame
  // (clips step, enter-frame handlers run), then the advertising stand-in and the sounds.
  void tick();
  // The stage and the overlay above it, at the surface's size, drawn over the last frame drawn
  // into the same surface: returns the rectangles that changed (empty when nothing did).
  const std::vector<DamageRect>& render(RenderSurface& target, std::uint32_t background = 0xff000000);
  // The next render redraws the whole surface.
  void invalidate() { renderer_.invalidate(); }
  // Frames run so far (each tick is one).
  std::uint64_t frames() const { return frames_; }
  // Every `every`-th frame (0: none) the first render of that frame is also drawn whole by a
  // fresh renderer and compared with it (FrameCheck); differences are logged.
  void setFrameCheck(int every) { check_ = FrameCheck(every); }
  FrameCheck& frameCheck() { return check_; }
  const FrameCheck& frameCheck() const { return check_; }

  // Pointer input in stage coordinates; the overlay takes what falls on it.
  void pointerMove(double x, double y);
  void pointerDown(double x, double y);
  void pointerUp(double x, double y);
  void pointerLeave();
  bool handCursor() const;

 private:
  std::shared_ptr<Stage> stage_;
  ClipLibrary library_;
  ClipLibrary::LoadResult loadResult_;
  Renderer renderer_;
  AdOverlay overlay_;
  FrameCheck check_;
  std::uint64_t frames_ = 0;
  std::uint64_t checkedFrame_ = 0;
  bool overOverlay_ = false;
  Point pointer_;
};

}  // namespace rt
