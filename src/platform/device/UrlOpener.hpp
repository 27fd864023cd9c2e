#pragma once
// Opens web and store pages in the desktop's browser. Only http and https addresses are opened;
// anything else is refused and logged. The address is handed to the opener program as one
// argument (fork and exec, no shell), so nothing in it is ever run as a command.
#include <memory>
#include <string>
#include <vector>

namespace rt {

class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  // True if the address was handed on; false if it was refused or could not be handed on.
  virtual bool open(const std::string& url) = 0;

  // The game's one opener; the desktop's unless replaced (tests, the headless host).
  static UrlOpener& shared();
  static void replaceShared(std::unique_ptr<UrlOpener> opener);
};

// Hands the address to a program (xdg-open by default) in a process of its own.
class SystemUrlOpener : public UrlOpener {
 public:
  explicit SystemUrlOpener(std::string program = "xdg-open") : program_(std::move(program)) {}
  bool open(const std::string& url) override;

 private:
  std::string program_;
};

// Opens nothing and remembers what it was asked to open (tests, the headless host).
class RecordingUrlOpener : public UrlOpener {
 public:
  bool open(const std::string& url) override;
  std::vector<std::string> opened;   // accepted addresses, in order
  std::vector<std::string> refused;  // refused ones
};

}  // namespace rt
