/*
 * Checks the facts reported about the device, above all the language derived from locale
 * variables, and the application's lifecycle signals. The language tests cover the text conversion
 * first and then the choice between variables. The other tests override facts and reset them, or
 * log signals as letters so that one string shows order and count.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/device/DeviceInfo.hpp"
#include "platform/device/Lifecycle.hpp"

namespace {

TEST(DeviceInfo, LocaleBecomesALanguageCode) {
  const std::pair<const char*, const char*> cases[] = {
      {"zh_CN.UTF-8", "zh-CN"}, {"zh_TW.UTF-8", "zh-TW"}, {"zh", "zh"},
      {"en_US.UTF-8", "en-US"}, {"de_DE@euro", "de-DE"},  {"fr", "fr"},
      {"C", "en-US"},           {"POSIX", "en-US"},       {"", "en-US"},
      {"C.UTF-8", "en-US"},     {"pt-br", "pt-BR"},       {"x;rm -rf_US", "en-US"},
  };
  // The encoding or modifier after "." or "@" is cut, "_" becomes "-", and the case is evened out:
  // "pt-br" gives "pt-BR". C, POSIX, empty text and malformed names fall back to en-US.
  for (const auto& [locale, code] : cases)
    EXPECT_EQ(rt::DeviceInfo::languageFromLocale(locale), code) << locale;
}

// Environment variables in the order a desktop's programs read them.
TEST(DeviceInfo, LanguageIsReadFromTheEnvironmentAtEveryCall) {
  struct Case {
    const char* language;
    const char* lcAll;
    const char* lang;
    const char* expected;
  };
  // LANGUAGE wins over LC_ALL, and LC_ALL over LANG; from the list "zh_CN:en" the first entry is
  // taken. With LANG set to C, though, LANGUAGE is ignored and the default applies.
  const Case cases[] = {
      {nullptr, nullptr, "zh_CN.UTF-8", "zh-CN"},    {nullptr, "en_GB.UTF-8", "zh_CN.UTF-8", "en-GB"},
      {"zh_CN:en", nullptr, "en_US.UTF-8", "zh-CN"}, {"zh_CN", nullptr, "C", "en-US"},
      {nullptr, nullptr, nullptr, "en-US"},
  };
  // One object serves all cases, so a language cached at the first call would fail the later ones.
  rt::DeviceInfo info;
  for (const Case& c : cases) {
    // A null value unsets the variable. LC_MESSAGES is cleared in every case, so a value from the
    // host cannot sway the result.
    auto set = [](const char* name, const char* v) { v ? ::setenv(name, v, 1) : ::unsetenv(name); };
    set("LANGUAGE", c.language);
    set("LC_ALL", c.lcAll);
    set("LC_MESSAGES", nullptr);
    set("LANG", c.lang);
    EXPECT_EQ(info.language(), c.expected) << (c.lang ? c.lang : "-");
  }
}

TEST(DeviceInfo, FactsCanBeOverriddenAndReset) {
  rt::DeviceInfo info;
  EXPECT_EQ(info.cpuArchitecture(), rt::DeviceInfo::builtArchitecture());
  EXPECT_EQ(info.os().rfind("Linux", 0), 0u);
  info.setCpuArchitecture("ARM");
  info.setLanguage("zh-CN");
  info.setOs("Android 4.4");
  info.setScreenSize({480, 800});
  EXPECT_EQ(info.cpuArchitecture(), "ARM");
  EXPECT_EQ(info.language(), "zh-CN");
  EXPECT_EQ(info.os(), "Android 4.4");
  EXPECT_EQ(info.screenSize().width, 480);
  info.reset();
  // The screen size is 0 until one is set, and reset brings that back together with the built
  // architecture.
  EXPECT_EQ(info.screenSize().height, 0);
  EXPECT_EQ(info.cpuArchitecture(), rt::DeviceInfo::builtArchitecture());
}

TEST(Lifecycle, ReportsEventsAndAsksToExitOnce) {
  rt::Lifecycle life;
  std::string log;
  life.activated.add([&] { log += "a"; });
  life.deactivated.add([&] { log += "d"; });
  life.keyDown.add([&](int key) { log += key == rt::Lifecycle::BACK_KEY ? "B" : "k"; });
  life.exitAsked.add([&] { log += "x"; });
  life.notifyDeactivate();
  life.notifyActivate();
  life.notifyKeyDown(32);
  life.notifyKeyDown(rt::Lifecycle::BACK_KEY);
  life.exit();
  life.exit();
  // Deactivate, activate, an ordinary key, the back key, then a single "x" although exit was
  // called twice.
  EXPECT_EQ(log, "dakBx");
  EXPECT_TRUE(life.exitRequested());
  life.setKeepAwake(true);
  EXPECT_TRUE(life.keepAwake());
}

}  // namespace
