/*
 * Checks how asset paths are resolved over two root folders and how settings are read from JSON.
 * The locator tests build a small tree in the temp folder, point the two environment variables at
 * it, and compare the paths found. The guard objects restore the variables at the end of their
 * scope, which lets the last test find the game's real settings file through the normal roots.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/device/AssetLocator.hpp"
#include "platform/device/Settings.hpp"

namespace {

namespace fs = std::filesystem;

// Sets an environment variable for one scope. An empty old means the variable was not set before,
// so the destructor unsets it instead of leaving an empty value.
struct ScopedEnv {
  std::string name;
  std::optional<std::string> old;
  ScopedEnv(std::string n, const std::string& value) : name(std::move(n)) {
    // The old text is copied into a string before setenv, because the pointer from getenv may not
    // survive the change.
    if (const char* v = std::getenv(name.c_str())) old = v;
    ::setenv(name.c_str(), value.c_str(), 1);
  }
  ~ScopedEnv() { old ? ::setenv(name.c_str(), old->c_str(), 1) : ::unsetenv(name.c_str()); }
};

void touch(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p) << text;
}

TEST(AssetLocator, BuiltAssetsComeFirstThenSourceAssets) {
  const fs::path base = fs::temp_directory_path() / ("frostpop-assets-" + std::to_string(::getpid()));
  touch(base / "build/sounds/shot.wav", "built");
  touch(base / "src/sounds/shot.wav", "source");
  touch(base / "src/levels/levels.xml", "levels");
  ScopedEnv b("FROSTPOP_BUILD_ASSETS", (base / "build").string());
  ScopedEnv s("FROSTPOP_ASSETS", (base / "src").string());
  // This file exists in both trees, so the result proves the order; the levels file exists only in
  // the source tree and shows the fallback.
  EXPECT_EQ(rt::AssetLocator::find("sounds/shot.wav"), (base / "build/sounds/shot.wav").string());
  EXPECT_EQ(rt::AssetLocator::find("levels/levels.xml"), (base / "src/levels/levels.xml").string());
  EXPECT_FALSE(rt::AssetLocator::find("sounds/none.wav"));
  // Empty, absolute and climbing paths are refused. Seen from the build root,
  // "../src/levels/levels.xml" names a file that does exist, so the refusal is due to the path's
  // form and not to a missing file.
  for (const char* bad : {"", "/etc/passwd", "../src/levels/levels.xml", "sounds/../../x"})
    EXPECT_FALSE(rt::AssetLocator::find(bad)) << bad;
  EXPECT_EQ(rt::AssetLocator::roots().front(), (base / "build").string());
  fs::remove_all(base);
}

TEST(AssetLocator, FindAllGivesEveryPlaceOnceInOrder) {
  const fs::path base = fs::temp_directory_path() / ("frostpop-assets-all-" + std::to_string(::getpid()));
  touch(base / "build/art/a.xml", "built");
  touch(base / "src/art/b.xml", "source");
  {
    ScopedEnv b("FROSTPOP_BUILD_ASSETS", (base / "build").string());
    ScopedEnv s("FROSTPOP_ASSETS", (base / "src").string());
    // Unlike find, which gives the first match, this returns every root that has the path, folders
    // included, with the build root first.
    EXPECT_EQ(rt::AssetLocator::findAll("art"),
              (std::vector<std::string>{(base / "build/art").string(), (base / "src/art").string()}));
    EXPECT_TRUE(rt::AssetLocator::findAll("art/none.xml").empty());
    EXPECT_TRUE(rt::AssetLocator::findAll("../src/art").empty());
  }
  {
    ScopedEnv b("FROSTPOP_BUILD_ASSETS", (base / "build").string());
    ScopedEnv s("FROSTPOP_ASSETS", (base / "build/.").string());  // the same folder again
    // The two roots are spelled differently but lead to one folder, which must be listed once or
    // its contents would be read twice.
    EXPECT_EQ(rt::AssetLocator::findAll("art"), (std::vector<std::string>{(base / "build/art").string()}));
  }
  fs::remove_all(base);
}

TEST(Settings, ReadsEveryEntryAndKeepsDefaultsForTheRest) {
  const rt::Settings s = rt::Settings::parse(
      R"({"promotionServer": "http://promo.example.invalid", "storeUrl": 5, "bannerAdUnit": "b-1"})");
  EXPECT_EQ(s.promotionServer, "http://promo.example.invalid");
  EXPECT_EQ(s.bannerAdUnit, "b-1");
  // An entry of the wrong type is ignored on its own: storeUrl falls back to its default while its
  // neighbours keep the values read.
  EXPECT_EQ(s.storeUrl, rt::Settings{}.storeUrl) << "a number is no address";
  EXPECT_EQ(s.interstitialAdUnit, rt::Settings{}.interstitialAdUnit);
  // Text that does not parse, or whose top level is not an object, gives all defaults instead of
  // an error.
  for (const char* broken : {"", "{", "[1,2]", "null"})
    EXPECT_EQ(rt::Settings::parse(broken).promotionServer, rt::Settings{}.promotionServer) << broken;
}

TEST(Settings, TheGameSettingsFileIsFoundAndComplete) {
  const auto path = rt::AssetLocator::find("settings.json");
  // Ends the test if there is no file, since path is dereferenced next.
  ASSERT_TRUE(path);
  std::ifstream in(*path);
  std::stringstream text;
  text << in.rdbuf();
  // Looks for the quoted keys in the raw text, because the parser would fill a missing entry with
  // its default and hide the gap.
  for (const char* key : {"promotionServer", "storeUrl", "storeReviewPrefix", "storeAppPrefix",
                          "bannerAdUnit", "interstitialAdUnit"})
    EXPECT_NE(text.str().find(std::string("\"") + key + "\""), std::string::npos) << key;
  EXPECT_EQ(rt::Settings::shared().promotionServer.rfind("http", 0), 0u);
}

}  // namespace
