#pragma once
// The ways the harness can start: each mode is a command-line option (--clip CLASS, and later
// --level NAME, --screen NAME ...) that sets up the headless host before the script runs. A new
// mode is one add() call in a registration function (see StartModes.cpp).
#include <filesystem>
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
    bool usesProgress = false;  // the start runs the game on a saved progress (--progress)
  };

  StartModes() = default;
  // The registered starts refer to their own StartModes, which therefore stays in place.
  StartModes(const StartModes&) = delete;
  StartModes& operator=(const StartModes&) = delete;

  // `option` without the leading dashes ("clip" for --clip).
  void add(const std::string& option, Mode mode);
  const Mode* find(const std::string& option) const;
  const std::map<std::string, Mode>& modes() const { return modes_; }

  // The folder of saved progress that the game starts use and keep; empty (the default): each
  // start makes a fresh scratch folder.
  void setProgressFolder(std::filesystem::path folder) { progress_ = std::move(folder); }
  const std::filesystem::path& progressFolder() const { return progress_; }

 private:
  std::map<std::string, Mode> modes_;
  std::filesystem::path progress_;
};

// The modes the harness knows today.
void registerStartModes(StartModes& modes);

}  // namespace rt
