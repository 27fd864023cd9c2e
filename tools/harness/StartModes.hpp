#pragma once
// The ways the harness can start: each mode is a command-line option (--clip CLASS, and later
// --level NAME, --screen NAME ...) that sets up the headless host before the script runs. A new
// mode is one add() call in a registration function (see StartModes.cpp).
#include <functional>
#include <map>
#include <string>

namespace rt {

class HeadlessHost;

class StartModes {
 public:
  // Sets the host up for the mode's argument; false with `error` set when it cannot.
  using Start = std::function<bool(HeadlessHost& host, const std::string& argument, std::string& error)>;

  struct Mode {
    std::string argumentName;  // "CLASS", "NAME"; empty for a mode without an argument
    std::string help;
    Start start;
  };

  // `option` without the leading dashes ("clip" for --clip).
  void add(const std::string& option, Mode mode);
  const Mode* find(const std::string& option) const;
  const std::map<std::string, Mode>& modes() const { return modes_; }

 private:
  std::map<std::string, Mode> modes_;
};

// The modes the harness knows today.
void registerStartModes(StartModes& modes);

}  // namespace rt
