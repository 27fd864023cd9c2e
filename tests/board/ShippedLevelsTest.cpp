// Every shipped level layout, built by the board: it loads, counts its balls and hangs still.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <pugixml.hpp>

#include "board/Ball.hpp"
#include "board/BallType.hpp"
#include "board/BallView.hpp"
#include "board/BallWorld.hpp"
#include "board/BitmapCache.hpp"
#include "board/BoardSound.hpp"
#include "board/EffectsLayer.hpp"
#include "platform/anim/Anim.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/library/ClipLibrary.hpp"

namespace {
struct Shipped {
  rt::ClipLibrary library;
  bool ok = false;
  std::string why;
  Shipped() {
    const char* assets = std::getenv("FROSTPOP_ASSETS");
    const char* built = std::getenv("FROSTPOP_BUILD_ASSETS");
    if (!assets || !built) {
      why = "asset folders not given";
      return;
    }
    auto result = library.loadFolders(
        {std::filesystem::path(assets) / "clips", std::filesystem::path(built) / "clips"});
    ok = result.ok() && library.hasClass("LevelsClip");
    why = ok ? "" : result.message() + " (or no LevelsClip)";
    // Each level's gravity and first forecast, as the play screen hands them to the board.
    pugi::xml_document doc;
    if (doc.load_file((std::filesystem::path(assets) / "levels" / "levels.xml").c_str())) {
      for (auto level : doc.child("levels").children("level")) {
        Weather w;
        w.gravity = level.child("gravity").text().as_double(0);
        w.temperature = level.child("weather").child("forecast").child("temperature").text().as_double(0);
        weather[level.attribute("name").value()] = w;
      }
    }
  }
  struct Weather {
    double gravity = 0, temperature = 0;
  };
  std::map<std::string, Weather> weather;
};
}  // namespace

TEST(ShippedLevels, EveryLayoutLoadsAndHangsStillInItsOwnWeather) {
  Shipped shipped;
  if (!shipped.ok) GTEST_SKIP() << shipped.why;
  BitmapCache::setLibrary(&shipped.library);
  BoardSound::setPlayer([](std::string_view, double) {});
  auto probe = shipped.library.createClip("LevelsClip");
  ASSERT_TRUE(probe);
  ASSERT_FALSE(probe->currentLabels().empty());
  for (const auto& label : probe->currentLabels()) {
    {
      const auto found = shipped.weather.find(label.name);
      const double temperature = found != shipped.weather.end() ? found->second.temperature : 0;
      const double gravity = found != shipped.weather.end() ? found->second.gravity : 0;
      rt::Anim::reset();
      auto layout = shipped.library.createClip("LevelsClip");
      ASSERT_TRUE(layout->gotoAndStop(label.name));
      auto effects = std::make_shared<EffectsLayer>();
      auto world = std::make_shared<BallWorld>(layout, 755, 3, temperature, gravity, effects.get());
      std::size_t announced = 0;
      world->colorballAdded.add([&](std::uint32_t) { ++announced; });
      int messed = 0;
      world->messed_up.add([&] { ++messed; });
      world->load();
      const auto balls = world->balls();
      ASSERT_FALSE(balls.empty()) << label.name;
      std::size_t coloured = 0;
      for (auto& b : balls) coloured += !BallType::isSpecial(b->color);
      EXPECT_EQ(announced, coloured) << label.name;
      EXPECT_NEAR(world->ballDiameter(), 32, 1) << label.name;
      for (int i = 0; i < 105; ++i) {  // three seconds, nothing shot
        rt::Anim::clock().advance(1000.0 / 35);
        rt::Anim::frame();
        world->update(1.0 / 35);
      }
      int fell = 0, loose = 0;
      for (auto& b : world->balls()) {
        fell += b->isFalling();
        loose += !b->isGlued();
      }
      EXPECT_EQ(fell, 0) << label.name << " at " << temperature << ": balls fell with nothing shot";
      EXPECT_EQ(loose, 0) << label.name << " at " << temperature << ": balls hold on to nothing";
      EXPECT_EQ(messed, 0) << label.name << " at " << temperature;
      world->destroy();
      effects->destroy();
    }
  }
  BoardSound::setPlayer(nullptr);
  BitmapCache::setLibrary(nullptr);
}
