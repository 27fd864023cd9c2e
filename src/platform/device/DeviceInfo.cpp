/*
 * Answers what the device is: a getter returns its override when one is set and otherwise works
 * the answer out from the build, uname or the environment. Nothing worked out is cached, so
 * dropping an override brings the real value back at the next call.
 */
#include "platform/device/DeviceInfo.hpp"

#include <sys/utsname.h>

#include <cctype>
#include <cstdlib>

namespace rt {

DeviceInfo& DeviceInfo::shared() {
  static DeviceInfo info;
  return info;
}

std::string DeviceInfo::cpuArchitecture() const { return arch_ ? *arch_ : builtArchitecture(); }

std::string DeviceInfo::os() const { return os_ ? *os_ : systemName(); }

std::string DeviceInfo::language() const { return language_ ? *language_ : environmentLanguage(); }

// The screen size has no real value to fall back on here: it returns to 0 x 0 until it is set
// again.
void DeviceInfo::reset() {
  arch_.reset();
  os_.reset();
  language_.reset();
  screen_ = {};
}

std::string DeviceInfo::builtArchitecture() {
#if defined(__arm__) || defined(__aarch64__) || defined(_M_ARM) || defined(_M_ARM64)
  return "ARM";
#else
  return "x86";
#endif
}

std::string DeviceInfo::systemName() {
  utsname u{};
  if (::uname(&u) != 0) return "Linux";
  return std::string(u.sysname) + " " + u.release;
}

std::string DeviceInfo::languageFromLocale(const std::string& locale) {
  // Cuts the encoding and modifier: "zh_CN.UTF-8" leaves "zh_CN". Without either, the search gives
  // npos and substr keeps the whole text.
  std::string base = locale.substr(0, locale.find_first_of(".@"));
  if (base.empty() || base == "C" || base == "POSIX") return "en-US";
  std::string lang, region;
  const auto sep = base.find_first_of("_-");
  lang = base.substr(0, sep);
  if (sep != std::string::npos) region = base.substr(sep + 1);
  for (char& c : lang) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (char& c : region) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // Lang and region may hold letters and digits only; a second separator left in the region also
  // ends in the fallback.
  for (char c : lang + region)
    if (!std::isalnum(static_cast<unsigned char>(c))) return "en-US";
  if (lang.empty()) return "en-US";
  return region.empty() ? lang : lang + "-" + region;
}

std::string DeviceInfo::environmentLanguage() {
  auto var = [](const char* name) -> std::string {
    const char* v = std::getenv(name);
    return v ? v : "";
  };
  std::string language = var("LANGUAGE");
  language = language.substr(0, language.find(':'));
  // LANGUAGE only counts when a locale is set at all, as gettext does.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const std::string v = var(name);
    if (v.empty()) continue;
    // With LANGUAGE "de:en" and LANG "en_US.UTF-8" the answer is "de"; with LANG "C" LANGUAGE is
    // ignored and it is "en-US".
    if (!language.empty() && v != "C" && v != "POSIX") return languageFromLocale(language);
    return languageFromLocale(v);
  }
  return languageFromLocale("");
}

}  // namespace rt
