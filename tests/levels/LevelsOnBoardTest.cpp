// Every shipped level, built by the real board from the generated layouts with its own
// temperature and gravity, stands as drawn: nothing falls, every rope finds its ball, no
// booster box drops out by itself and nothing sags below the bottom line.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <pugixml.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "board/Ball.hpp"
#include "board/BallWorld.hpp"
#include "board/BitmapCache.hpp"
#include "board/EffectsLayer.hpp"
#include "common/GameAssets.hpp"
#include "platform/anim/Anim.hpp"
#include "platform/device/AssetLocator.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/library/ClipLibrary.hpp"

namespace fs = std::filesystem;

namespace {

constexpr double kBottomLine = 755;  // the scene's line at 720, in layout pixels

// Collects what the board writes to the log while a level loads and stands.
class LogCapture {
 public:
  LogCapture() : old_(std::cerr.rdbuf(text_.rdbuf())) {}
  ~LogCapture() { std::cerr.rdbuf(old_); }
  std::string text() const { return text_.str(); }

 private:
  std::ostringstream text_;
  std::streambuf* old_;
};

}  // namespace

TEST(ShippedLevels, StandOnTheBoardAsDrawn) {
  // The assets are found as the game finds them, whatever folder the program runs in.
  const std::string searched = gameassets::searched();
  const auto folders = gameassets::folders("clips");
  rt::ClipLibrary library;
  rt::ClipLibrary::LoadResult loaded = library.loadFolders(folders);
  ASSERT_TRUE(loaded.ok()) << loaded.message();
  ASSERT_TRUE(library.hasClass("LevelsClip"))
      << "no generated level layouts under the asset folders:" << searched;
  BitmapCache::setLibrary(&library);

  const auto document = rt::AssetLocator::find("levels/levels.xml");
  ASSERT_TRUE(document) << "no levels/levels.xml under the asset folders:" << searched;
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_file(document->c_str())) << *document;
  int levels = 0;
  for (pugi::xml_node level : doc.child("levels").children("level")) {
    const std::string name = level.attribute("name").value();
    const double temperature =
        level.child("weather").child("forecast").child("temperature").text().as_double();
    const double gravity = level.child("gravity").text().as_double();
    ++levels;

    rt::Anim::reset();
    auto layout = library.createClip("LevelsClip");
    ASSERT_TRUE(layout->gotoAndStop(std::string_view(name))) << name;
    auto effects = std::make_shared<EffectsLayer>();
    auto world = std::make_shared<BallWorld>(layout, kBottomLine, 3, temperature, gravity, effects.get());
    int messedUp = 0, boxesOut = 0;
    world->messed_up.add([&] { ++messedUp; });
    world->bonus.add([&](std::string) { ++boxesOut; });
    std::string log;
    {
      LogCapture capture;
      world->load();
      for (int frame = 0; frame < 35 * 3; ++frame) {
        rt::Anim::clock().advance(1000.0 / 35);
        rt::Anim::frame();
        world->update(1.0 / 35);
      }
      log = capture.text();
    }
    // The only lines allowed are about board pictures that another part of the game draws.
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);)
      EXPECT_NE(line.find("board picture"), std::string::npos) << name << ": " << line;

    size_t loose = 0;
    double lowest = 0;
    for (const auto& ball : world->balls()) {
      loose += ball->isFalling() || !ball->isGlued();
      lowest = std::max(lowest, ball->y());
    }
    EXPECT_FALSE(world->balls().empty()) << name;
    EXPECT_EQ(loose, 0u) << name;
    EXPECT_EQ(messedUp, 0) << name;
    EXPECT_EQ(boxesOut, 0) << name;
    EXPECT_LT(lowest + 16, kBottomLine - 100) << name << " sags towards the bottom line";
    world->destroy();
    effects->destroy();
  }
  BitmapCache::setLibrary(nullptr);
  EXPECT_GE(levels, 40);
}
