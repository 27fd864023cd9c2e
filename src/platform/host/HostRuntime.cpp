/*
 * Runs one game frame and draws it for a host that owns the window or the clock. The host calls
 * tick to advance animation, downloads, the stage, ads and sounds, then render to draw the result
 * and learn which rectangles changed. Pointer input is offered to the ad overlay first and reaches
 * the stage when the overlay does not take it. The frame counter links the two halves: tick raises
 * it, and render uses it to decide when a frame check is due.
 */
#include "platform/host/HostRuntime.hpp"

#include <cstdio>
#include <system_error>

#include "platform/anim/Anim.hpp"
#include "platform/device/AssetLocator.hpp"
#include "platform/device/LocalAdService.hpp"
#include "platform/net/HttpClient.hpp"
#include "platform/sound/SoundRegistry.hpp"

namespace rt {

// overlay_ is sized from stage_, which works because stage_ is declared before it and members are
// initialised in declaration order.
HostRuntime::HostRuntime(const std::vector<std::filesystem::path>& clipFolders)
    : stage_(Stage::create()), overlay_(stage_->designWidth(), stage_->designHeight()) {
  Renderer::install();
  loadResult_ = library_.loadFolders(clipFolders);
  if (!loadResult_.ok()) std::fprintf(stderr, "frostpop: clip library: %s\n", loadResult_.message().c_str());
}

std::vector<std::filesystem::path> HostRuntime::defaultClipFolders() {
  std::vector<std::filesystem::path> folders;
  std::vector<std::filesystem::path> seen;
  for (const auto& root : AssetLocator::roots()) {
    std::filesystem::path folder = std::filesystem::path(root) / "clips";
    std::error_code ec;
    // The error_code overload makes a missing folder return false instead of throwing.
    if (!std::filesystem::is_directory(folder, ec)) continue;
    auto canonical = std::filesystem::weakly_canonical(folder, ec);
    bool repeated = false;
    // Canonical paths are compared, so one folder reached by two spellings is loaded once; the
    // caller still gets the first spelling.
    for (const auto& s : seen) repeated = repeated || s == canonical;
    if (repeated) continue;
    seen.push_back(canonical);
    folders.push_back(folder);
  }
  return folders;
}

void HostRuntime::tick() {
  ++frames_;
  Anim::frame();
  // Finished downloads (the promotion board) arrive between frames, never inside one.
  HttpClient::shared().poll();
  stage_->advanceFrame();
  if (auto* ads = dynamic_cast<LocalAdService*>(&AdService::shared())) ads->update();
  SoundRegistry::shared().update();
  overlay_.sync();
}

const std::vector<DamageRect>& HostRuntime::render(RenderSurface& target, std::uint32_t background) {
  // Synced again because the host may handle input or render without a tick in between.
  overlay_.sync();
  // The overlay is drawn over the stage within the same rectangles; its own changes count too.
  const auto& damage = renderer_.renderStageChanges(*stage_, target, background, &overlay_.root());
  // A second render of the same frame is not checked again. checkedFrame_ starts at 0, so a render
  // before the first tick is not checked either.
  if (check_.due(frames_) && checkedFrame_ != frames_) {
    checkedFrame_ = frames_;
    check_.check(frames_, *stage_, &overlay_.root(), target, background);
  }
  return damage;
}

void HostRuntime::pointerMove(double x, double y) {
  pointer_ = {x, y};
  // While the pointer is held down on the stage, its moves keep going there even across the
  // overlay, so a drag is not cut off. Otherwise the stage gets one leave on entry to the overlay.
  if (overlay_.covers(x, y) && !stage_->pointerIsDown()) {
    if (!overOverlay_) stage_->pointerLeave();
    overOverlay_ = true;
    return;
  }
  overOverlay_ = false;
  stage_->pointerMove(x, y);
}

void HostRuntime::pointerDown(double x, double y) {
  if (overlay_.pointerDown(x, y)) return;
  stage_->pointerDown(x, y);
}

void HostRuntime::pointerUp(double x, double y) {
  if (overlay_.pointerUp(x, y)) return;
  stage_->pointerUp(x, y);
}

void HostRuntime::pointerLeave() {
  overOverlay_ = false;
  stage_->pointerLeave();
}

bool HostRuntime::handCursor() const {
  // Uses the position stored by the last pointerMove.
  if (overOverlay_) return overlay_.handCursorAt(pointer_.x, pointer_.y);
  return stage_->handCursor();
}

}  // namespace rt
