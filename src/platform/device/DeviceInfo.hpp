#pragma once
// Facts about the device the game runs on: processor architecture as the runtime names it
// ("ARM" on ARM processors, else "x86"), the operating system's name, the language code
// ("zh-CN", "en-US") and the screen's size in pixels. Each can be overridden, so tests and the
// harness can pretend to be another device.
#include <optional>
#include <string>

namespace rt {

struct ScreenSize {
  int width = 0;
  int height = 0;
};

class DeviceInfo {
 public:
  static DeviceInfo& shared();

  std::string cpuArchitecture() const;
  std::string os() const;
  // Read afresh at every call (the environment may change) unless overridden.
  std::string language() const;
  // The host sets the real size at start-up; until then 0 x 0.
  ScreenSize screenSize() const { return screen_; }

  void setCpuArchitecture(std::optional<std::string> arch) { arch_ = std::move(arch); }
  void setOs(std::optional<std::string> os) { os_ = std::move(os); }
  void setLanguage(std::optional<std::string> language) { language_ = std::move(language); }
  void setScreenSize(ScreenSize size) { screen_ = size; }
  // Forgets every override.
  void reset();

  // The processor this program was built for, as the runtime names it.
  static std::string builtArchitecture();
  // "Linux 6.1.0-13-amd64" and the like.
  static std::string systemName();
  // A locale text ("zh_CN.UTF-8", "en_US", "de", "C") as a language code ("zh-CN", "en-US",
  // "de", "en-US" for the C and POSIX locales and for nothing at all).
  static std::string languageFromLocale(const std::string& locale);
  // The code of the user's locale: LANGUAGE's first entry, LC_ALL, LC_MESSAGES, then LANG.
  static std::string environmentLanguage();

 private:
  std::optional<std::string> arch_;
  std::optional<std::string> os_;
  std::optional<std::string> language_;
  ScreenSize screen_;
};

}  // namespace rt
