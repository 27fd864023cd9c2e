// frostpop-harness: the game's display list on the headless host. Renders clips to PNG and runs
// scripts of pointer actions, waits and shots in virtual time. See docs/harness.md.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "ClipPreview.hpp"
#include "HarnessLog.hpp"
#include "HarnessScript.hpp"
#include "StartModes.hpp"
#include "app/GameClasses.hpp"
#include "platform/device/DeviceInfo.hpp"
#include "platform/host/HeadlessHost.hpp"

namespace {

// Exit status for a command line that cannot be used. A run that starts and then fails gives 1,
// and success gives 0.
constexpr int USAGE = 2;

void usage(const rt::StartModes& modes) {
  std::printf(
      "usage: frostpop-harness [options] [start] [--script FILE] [--run \"CMD; CMD ...\"]\n"
      "       frostpop-harness [options] --render-clip CLASS [--frame N | --sheet] --out FILE.png\n"
      "options:\n"
      "  --size WxH        screen size in pixels (default 584x853)\n"
      "  --clips DIR       clip folder to load instead of the asset folders (repeatable)\n"
      "  --seed N          seed of the game's random source\n"
      "  --lang CODE       device language (zh-CN: the Chinese frames)\n"
      "  --arch NAME       processor as the device reports it (x86, ARM)\n"
      "  --list            print the clip classes and stop\n"
      "  --log             print the game's events (shots, rewards, panels, the result) as they happen\n"
      "  --check-frames N  draw every frame by its changes and check every N-th against a whole\n"
      "                    redraw; differences are logged and make the exit status 1\n"
      "                    (default: FROSTPOP_CHECK_FRAMES from the environment, else off)\n"
      "  --progress DIR    the game starts (--game, --screen, --level) read and save the progress\n"
      "                    in DIR (made when missing, kept afterwards) instead of a scratch folder\n"
      "render-clip: --scale S, --bg #RRGGBB, --margin N, --tint NAME=#RRGGBB (paints the named\n"
      "  children flat, like a ball's diffuse); --on-stage (or --size) shows the clip at\n"
      "  the stage's origin on the screen instead of its own bounds\n"
      "script commands: move X Y | press [X Y] | release [X Y] | click X Y | wait N | wait Ss |\n"
      "  shot FILE.png | back | deactivate | activate\n"
      "start:\n");
  // Printed from the table, so a newly registered mode appears in the help without a change to the
  // text above.
  for (const auto& [name, mode] : modes.modes())
    std::printf("  --%s %s   %s\n", name.c_str(), mode.argumentName.c_str(), mode.help.c_str());
}

// Takes WIDTHxHEIGHT with a lower-case x, each side from 1 to 8192. w and h are written only when
// the whole text passes, so a refused size leaves the caller's defaults alone.
bool parseSize(const std::string& text, int& w, int& h) {
  auto x = text.find('x');
  if (x == std::string::npos) return false;
  char* end = nullptr;
  long pw = std::strtol(text.c_str(), &end, 10);
  // The first number has to end exactly at the x: in "584x853" both are at index 3, while "58
  // 4x853" stops at index 2 and fails.
  if (end != text.c_str() + x) return false;
  long ph = std::strtol(text.c_str() + x + 1, &end, 10);
  // A missing height, as in "584x", reads as 0 and fails the lower limit. A number too long for a
  // long is clamped by strtol and fails the upper one.
  if (*end != '\0' || pw < 1 || ph < 1 || pw > 8192 || ph > 8192) return false;
  w = static_cast<int>(pw);
  h = static_cast<int>(ph);
  return true;
}

// The '#' is optional and the result is opaque: "#102030" and "102030" both give 0xff102030.
bool parseColor(std::string text, std::uint32_t& argb) {
  if (!text.empty() && text[0] == '#') text.erase(0, 1);
  // stoul alone would be too lenient: it accepts signs, leading spaces and a "0x" prefix, so the
  // six characters "0x1234" would pass as a colour. Checking the digits first also means that it
  // cannot throw below.
  if (text.size() != 6 || text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return false;
  argb = 0xff000000u | static_cast<std::uint32_t>(std::stoul(text, nullptr, 16));
  return true;
}

}  // namespace

// Works in three stages: read all arguments, check the combinations that depend on more than one
// of them, then build the host and do one job. The jobs are tried in the order list, render, start
// with script, so --list wins when several are given.
int main(int argc, char** argv) {
  rt::StartModes modes;
  rt::registerStartModes(modes);

  rt::HeadlessOptions host;
  rt::PreviewOptions preview;
  bool renderClip = false, list = false;
  bool sizeGiven = false;
  std::string startOption, startArgument;
  // Shared by --script and --run, which may be repeated and mixed; their commands are played in
  // the order of the command line.
  rt::HarnessScript script;
  std::string language, arch;

  std::vector<std::string> args(argv + 1, argv + argc);
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument as the value even if it begins with dashes, and moves i past it so
    // the loop does not see it again. a is a reference to the option's own element, so it still
    // names the option after i has moved.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        std::fprintf(stderr, "frostpop-harness: %s needs a value\n", a.c_str());
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    std::string error;
    // Acts at once, so arguments after it are not looked at, while a bad one before it has already
    // ended the program.
    if (a == "--help" || a == "-h") {
      usage(modes);
      return 0;
    } else if (a == "--size") {
      if (!value(v) || !parseSize(v, host.screenWidth, host.screenHeight)) {
        std::fprintf(stderr, "frostpop-harness: --size expects WxH, like 480x800\n");
        return USAGE;
      }
      // Remembered because a size given together with --render-clip also selects the on-stage
      // picture.
      sizeGiven = true;
    } else if (a == "--clips") {
      if (!value(v)) return USAGE;
      host.clipFolders.push_back(v);
    } else if (a == "--seed") {
      if (!value(v)) return USAGE;
      host.seed = std::strtoull(v.c_str(), nullptr, 10);
    } else if (a == "--lang") {
      if (!value(language)) return USAGE;
    } else if (a == "--arch") {
      if (!value(arch)) return USAGE;
    } else if (a == "--list") {
      list = true;
    } else if (a == "--progress") {
      if (!value(v)) return USAGE;
      // An empty folder means "make a scratch one" to the starts, so it is refused here instead of
      // quietly changing what the option does.
      if (v.empty()) {
        std::fprintf(stderr, "frostpop-harness: --progress expects a folder\n");
        return USAGE;
      }
      // The starts read this when they run, so --progress may stand before or after the start
      // option.
      modes.setProgressFolder(v);
    } else if (a == "--check-frames") {
      if (!value(v)) return USAGE;
      char* end = nullptr;
      const long n = std::strtol(v.c_str(), &end, 10);
      // Empty text needs its own test, since strtol returns 0 and leaves end on the terminator,
      // which would look like a valid "0". The upper limit also keeps the cast to int in range.
      if (v.empty() || *end != '\0' || n < 0 || n > 1000000) {
        std::fprintf(stderr, "frostpop-harness: --check-frames expects a number of frames (0: off)\n");
        return USAGE;
      }
      host.checkFrames = static_cast<int>(n);
    } else if (a == "--log") {
      // Takes effect before a start runs, wherever it stands on the command line, which the level
      // start relies on to attach its listeners.
      rt::HarnessLog::enabled = true;
    } else if (a == "--render-clip") {
      if (!value(preview.className)) return USAGE;
      renderClip = true;
    } else if (a == "--frame") {
      if (!value(v)) return USAGE;
      preview.frame = std::atoi(v.c_str());
    } else if (a == "--sheet") {
      preview.sheet = true;
    } else if (a == "--on-stage") {
      preview.onStage = true;
    } else if (a == "--scale") {
      if (!value(v)) return USAGE;
      preview.scale = std::atof(v.c_str());
      // Written as a negated comparison so that NaN is refused along with zero, negative numbers
      // and text that atof reads as 0.
      if (!(preview.scale > 0)) {
        std::fprintf(stderr, "frostpop-harness: --scale expects a positive number\n");
        return USAGE;
      }
    } else if (a == "--margin") {
      if (!value(v)) return USAGE;
      // A negative margin becomes 0.
      preview.margin = std::max(0, std::atoi(v.c_str()));
    } else if (a == "--bg") {
      std::uint32_t c;
      if (!value(v) || !parseColor(v, c)) {
        std::fprintf(stderr, "frostpop-harness: --bg expects #RRGGBB\n");
        return USAGE;
      }
      preview.background = c;
    } else if (a == "--tint") {
      std::uint32_t c;
      // A missing value is turned into npos, so it ends in the same refusal as a missing '=', an
      // empty name or a bad colour.
      auto eq = value(v) ? v.find('=') : std::string::npos;
      if (eq == std::string::npos || eq == 0 || !parseColor(v.substr(eq + 1), c)) {
        std::fprintf(stderr, "frostpop-harness: --tint expects NAME=#RRGGBB\n");
        return USAGE;
      }
      // Drops the opaque alpha that parseColor adds, because a tint is a colour alone:
      // "diffuse=#00FF00" is split at index 7 and stored as "diffuse" with 0x00FF00.
      preview.tints.push_back({v.substr(0, eq), c & 0xffffff});
    } else if (a == "--out") {
      if (!value(preview.out)) return USAGE;
    } else if (a == "--script") {
      if (!value(v)) return USAGE;
      std::ifstream in(v);
      if (!in) {
        std::fprintf(stderr, "frostpop-harness: cannot read script %s\n", v.c_str());
        return USAGE;
      }
      std::stringstream text;
      text << in.rdbuf();
      if (!script.parse(text.str(), v, error)) {
        std::fprintf(stderr, "frostpop-harness: %s\n", error.c_str());
        return USAGE;
      }
    } else if (a == "--run") {
      if (!value(v)) return USAGE;
      // Faults are located by position in the list: in "move 1 2; clik 3 4" the second command is
      // reported as "--run:2".
      if (!script.parse(v, "--run", error, ';')) {
        std::fprintf(stderr, "frostpop-harness: %s\n", error.c_str());
        return USAGE;
      }
    } else if (a.rfind("--", 0) == 0 && modes.find(a.substr(2))) {
      // The mode table is consulted only after the options above, so a mode registered under one
      // of their names would not be reached.
      if (!startOption.empty()) {
        std::fprintf(stderr, "frostpop-harness: one start at a time (--%s and %s)\n", startOption.c_str(),
                     a.c_str());
        return USAGE;
      }
      startOption = a.substr(2);
      // A mode with no argument name takes no value, and startArgument stays empty.
      if (!modes.find(startOption)->argumentName.empty() && !value(startArgument)) return USAGE;
    } else {
      std::fprintf(stderr, "frostpop-harness: unknown argument %s (try --help)\n", a.c_str());
      return USAGE;
    }
  }
  // Checked after the loop because it depends on several options in whatever order they came.
  // startOption.empty() has to be tested before the lookup, whose result is dereferenced; a
  // non-empty option was already found in the table above.
  if (!modes.progressFolder().empty() &&
      (renderClip || list || startOption.empty() || !modes.find(startOption)->usesProgress)) {
    std::fprintf(stderr, "frostpop-harness: --progress goes with a game start (--game, --screen, --level)\n");
    return USAGE;
  }
  if (renderClip && preview.out.empty()) {
    std::fprintf(stderr, "frostpop-harness: --render-clip needs --out FILE.png\n");
    return USAGE;
  }

  // Set before the host is built and the classes are registered, so that code asking for the
  // language or processor from there on gets the chosen values.
  if (!language.empty()) rt::DeviceInfo::shared().setLanguage(language);
  if (!arch.empty()) rt::DeviceInfo::shared().setCpuArchitecture(arch);
  rt::HeadlessHost headless(host);
  // Has to come before the three jobs below, so that the game's classes are in the library when
  // they are listed, rendered or started.
  GameClasses::registerWith(headless.library());

  if (list) {
    for (const auto& name : headless.library().classNames()) std::printf("%s\n", name.c_str());
    return 0;
  }
  if (renderClip) {
    // Combined here and not in the loop, because --size may come after --render-clip.
    preview.onStage = preview.onStage || sizeGiven;
    std::string error;
    if (!rt::ClipPreview::render(headless, preview, error)) {
      std::fprintf(stderr, "frostpop-harness: %s\n", error.c_str());
      return 1;
    }
    return 0;
  }
  if (!startOption.empty()) {
    std::string error;
    // The start has to succeed before the script is played; a failure ends the program with 1 and
    // no command is run.
    if (!modes.find(startOption)->start(headless, startArgument, error)) {
      std::fprintf(stderr, "frostpop-harness: --%s: %s\n", startOption.c_str(), error.c_str());
      return 1;
    }
  }
  // Without --script or --run the list is empty and run returns true, so a start alone can
  // succeed. Without a start, the commands act on the host as it was built.
  const bool ran = script.run(headless);
  const rt::FrameCheck& check = headless.frameCheck();
  // Goes to standard error, which keeps it apart from the event log on standard output.
  if (check.on()) std::fprintf(stderr, "frostpop-harness: %s\n", check.summary().c_str());
  // A script that ran to its end still gives 1 when a checked frame differed from its whole
  // redraw.
  return ran && check.differed() == 0 ? 0 : 1;
}
