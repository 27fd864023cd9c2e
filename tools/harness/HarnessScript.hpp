#pragma once
// A script of pointer actions and waits for the headless host, one command per line (or
// separated by ';' on the command line), '#' starts a comment:
//   move X Y        the pointer moves to (X, Y), stage coordinates
//   press [X Y]     presses (where the pointer is, or first moves to X Y)
//   release [X Y]   releases
//   click X Y       move, press and release
//   wait N          runs N frames
//   wait Ss         runs frames until S seconds of virtual time have passed ("wait 1.5s")
//   shot FILE.png   saves the current frame
//   back            the back key
//   deactivate / activate   the window loses / gains focus
#include <string>
#include <vector>

namespace rt {

class HeadlessHost;

struct ScriptCommand {
  enum class Kind { Move, Press, Release, Click, WaitFrames, WaitSeconds, Shot, Back, Deactivate, Activate };
  Kind kind = Kind::Move;
  double x = 0, y = 0;
  bool at = false;  // press/release with a position
  double amount = 0;
  std::string file;
  std::string origin;  // "script.txt:3" for messages
};

class HarnessScript {
 public:
  // Parses text; false with `error` naming the place and the fault. Nothing is kept on error.
  bool parse(const std::string& text, const std::string& sourceName, std::string& error,
             char separator = '\n');
  const std::vector<ScriptCommand>& commands() const { return commands_; }

  // Runs every command on the host; false (with a log line) at the first that fails.
  bool run(HeadlessHost& host) const;

 private:
  std::vector<ScriptCommand> commands_;
};

}  // namespace rt
