#pragma once
// Renders one clip class to PNG for people checking the art: one frame, or a contact sheet of
// every frame with its number and label. By default the picture is the clip's own bounds (plus
// a margin) at a scale; "on stage" it is the clip placed at the stage's origin and shown on the
// host's screen (for screens and popups drawn in stage coordinates).
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace rt {

class HeadlessHost;

struct PreviewOptions {
  std::string className;
  int frame = 1;
  bool sheet = false;
  bool onStage = false;
  double scale = 1;
  int margin = 8;
  std::optional<std::uint32_t> background;  // plain 0xAARRGGBB; transparent by default
  // Children (by instance name, anywhere in the clip) painted flat in a colour, their
  // transparency kept, as the ball cache paints a ball's "diffuse" part.
  std::vector<std::pair<std::string, std::uint32_t>> tints;
  std::string out;
};

class ClipPreview {
 public:
  // False with `error` set when the class is unknown or the file cannot be written.
  static bool render(HeadlessHost& host, const PreviewOptions& options, std::string& error);
};

}  // namespace rt
