#pragma once
// A guard over frames drawn by their changes: every N frames the stage (and the host's overlay)
// is also drawn whole by a fresh renderer, which keeps no pictures and knows no footprints, and
// the two frames are compared pixel by pixel. A pixel off by more than TOLERANCE in a channel
// means that the frame drawn by its changes left something wrong on screen (a rectangle left out
// of the damage, a stale kept picture, an object culled by a wrong footprint). The check logs the
// frame, the first such pixel (row by row), how many there are and where, and which objects'
// footprints cover that pixel, with those drawn there now whose footprints miss it.
//
//   FrameCheck check(FrameCheck::everyFromEnvironment());      // FROSTPOP_CHECK_FRAMES=N
//   renderer.renderStageChanges(*stage, surface, black, overlay);
//   if (check.due(frame)) check.check(frame, *stage, overlay, surface, black);
//
// The fresh renderer only reads the display list: the footprints stay those of the renderer
// that draws the frames.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/DisplayObject.hpp"
#include "platform/display/Stage.hpp"
#include "platform/display/render/DamageRect.hpp"
#include "platform/display/render/RenderSurface.hpp"

namespace rt {

// What a check found wrong in one frame.
struct FrameDifference {
  std::uint64_t frame = 0;
  int width = 0, height = 0;  // the surface's size
  int pixels = 0;             // pixels off by more than the tolerance in some channel
  int worst = 0;              // the largest difference in a channel (premultiplied bytes)
  int x = 0, y = 0;           // the first of them, row by row
  std::uint32_t drawn = 0;    // that pixel in the frame drawn by its changes, plain 0xAARRGGBB
  std::uint32_t whole = 0;    // and in the whole drawing
  DamageRect extent;          // the rectangle that holds all of them
  // Objects whose own footprint covers (x, y), in drawing order (topmost last), as paths from
  // the stage: instance names, or "#i" for the i-th child, with the clip or code class.
  std::vector<std::string> covering;
  // Objects drawn over (x, y) as they stand now whose footprint misses it or says "not shown".
  std::vector<std::string> missing;
  // The whole report on one line.
  std::string describe() const;
};

class FrameCheck {
 public:
  // Per channel, as the renderer's own tests allow between frames drawn by different renderers.
  static constexpr int TOLERANCE = 4;
  // Differing frames reported in full; later ones are only counted.
  static constexpr int REPORTED = 20;
  // Objects named per list.
  static constexpr std::size_t NAMED = 8;

  // Checks every `every`-th frame; 0 (or less) checks none.
  explicit FrameCheck(int every = 0);

  // FROSTPOP_CHECK_FRAMES from the environment: N, or 0 when it is unset or empty. Anything but a
  // whole number from 0 up is logged and taken as 0.
  static int everyFromEnvironment();

  int every() const { return every_; }
  bool on() const { return every_ > 0; }
  // Whether frame `frame` (counted from 1) is one to check.
  bool due(std::uint64_t frame) const { return on() && frame % static_cast<std::uint64_t>(every_) == 0; }

  // Draws the stage whole into a new surface of `drawn`'s size with a fresh renderer (the overlay,
  // a tree off the stage, placed over it through the stage's matrix) and compares it with `drawn`,
  // the frame drawn by its changes. A difference is logged and returned.
  std::optional<FrameDifference> check(std::uint64_t frame, const Stage& stage, const DisplayObject* overlay,
                                       const RenderSurface& drawn, std::uint32_t background = 0xff000000);

  std::uint64_t checked() const { return checked_; }
  std::uint64_t differed() const { return differed_; }
  // The first difference found, if any.
  const std::optional<FrameDifference>& first() const { return first_; }
  // "N frames checked, M differed" for the end of a run.
  std::string summary() const;

  // Where reports go (default: stderr, one line each, "frostpop: frame check: ...").
  void setLog(std::function<void(const std::string&)> log) { log_ = std::move(log); }

 private:
  void report(const std::string& line) const;

  int every_ = 0;
  std::uint64_t checked_ = 0;
  std::uint64_t differed_ = 0;
  std::optional<FrameDifference> first_;
  std::function<void(const std::string&)> log_;
};

}  // namespace rt
