// Every shipped level layout, built by the board: it loads, counts its balls and hangs still.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <pugixml.hpp>
#include <vector>

#include "board/Ball.hpp"
#include "board/BallType.hpp"
#include "board/BallView.hpp"
#include "board/BallWorld.hpp"
#include "board/BitmapCache.hpp"
#include "board/BoardSound.hpp"
#include "board/EffectsLayer.hpp"
#include "common/GameAssets.hpp"
#include "platform/anim/Anim.hpp"
#include "platform/device/AssetLocator.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/library/ClipLibrary.hpp"

namespace {
// Gathers what the test needs: the clip library and the weather of each level by name. If
// something is missing, ok stays false and why names it together with the folders searched, so the
// failed assert explains itself.
struct Shipped {
  rt::ClipLibrary library;
  bool ok = false;
  std::string why;
  // The assets are found as the game finds them, whatever folder the program runs in.
  Shipped() {
    const auto folders = gameassets::folders("clips");
    auto result = library.loadFolders(folders);
    const auto document = rt::AssetLocator::find("levels/levels.xml");
    ok = result.ok() && library.hasClass("LevelsClip") && document;
    if (!ok) {
      const std::string searched = gameassets::searched();
      why = result.message() +
            (library.hasClass("LevelsClip") ? "" : " no LevelsClip (the level_layouts build);") +
            (document ? "" : " no levels/levels.xml;") + " asset folders:" + searched;
    }
    // Each level's gravity and first forecast, as the play screen hands them to the board.
    pugi::xml_document doc;
    // A missing element or a value that is not a number reads as 0, so an incomplete level gets
    // neutral weather and not an error.
    if (document && doc.load_file(document->c_str())) {
      for (auto level : doc.child("levels").children("level")) {
        Weather w;
        w.gravity = level.child("gravity").text().as_double(0);
        // child() returns the first match, so with several forecasts the first one counts.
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
  ASSERT_TRUE(shipped.ok) << shipped.why;
  BitmapCache::setLibrary(&shipped.library);
  // A player that does nothing keeps the board silent during the test.
  BoardSound::setPlayer([](std::string_view, double) {});
  auto probe = shipped.library.createClip("LevelsClip");
  ASSERT_TRUE(probe);
  // With no labels the loop below would pass without checking a single level.
  ASSERT_FALSE(probe->currentLabels().empty());
  for (const auto& label : probe->currentLabels()) {
    {
      // Labels and level names must match exactly; a label without an entry is run with zero
      // temperature and gravity.
      const auto found = shipped.weather.find(label.name);
      const double temperature = found != shipped.weather.end() ? found->second.temperature : 0;
      const double gravity = found != shipped.weather.end() ? found->second.gravity : 0;
      rt::Anim::reset();
      // Loading hides clips and moves layers inside the layout, so each level starts from a new
      // one.
      auto layout = shipped.library.createClip("LevelsClip");
      ASSERT_TRUE(layout->gotoAndStop(label.name));
      auto effects = std::make_shared<EffectsLayer>();
      auto world = std::make_shared<BallWorld>(layout, 755, 3, temperature, gravity, effects.get());
      std::size_t announced = 0;
      // Connected before load(), because load() itself announces the colours.
      world->colorballAdded.add([&](std::uint32_t) { ++announced; });
      int messed = 0;
      world->messed_up.add([&] { ++messed; });
      world->load();
      const auto balls = world->balls();
      ASSERT_FALSE(balls.empty()) << label.name;
      std::size_t coloured = 0;
      // Special balls have no colour to announce, so they are left out of the expected number.
      for (auto& b : balls) coloured += !BallType::isSpecial(b->color);
      EXPECT_EQ(announced, coloured) << label.name;
      EXPECT_NEAR(world->ballDiameter(), 32, 1) << label.name;
      for (int i = 0; i < 105; ++i) {  // three seconds, nothing shot
        // The animation clock counts in milliseconds, the world in seconds; both advance by one
        // frame of 1/35 second, and 105 of them make the three seconds.
        rt::Anim::clock().advance(1000.0 / 35);
        rt::Anim::frame();
        world->update(1.0 / 35);
      }
      // Counted separately, since a ball can hold on to nothing without having been marked as
      // falling.
      int fell = 0, loose = 0;
      for (auto& b : world->balls()) {
        fell += b->isFalling();
        loose += !b->isGlued();
      }
      EXPECT_EQ(fell, 0) << label.name << " at " << temperature << ": balls fell with nothing shot";
      EXPECT_EQ(loose, 0) << label.name << " at " << temperature << ": balls hold on to nothing";
      EXPECT_EQ(messed, 0) << label.name << " at " << temperature;
      // The world was given a raw pointer to the effects, so it is destroyed first.
      world->destroy();
      effects->destroy();
    }
  }
  BoardSound::setPlayer(nullptr);
  // The library is local to this test, so the cache must drop its pointer before the test returns.
  BitmapCache::setLibrary(nullptr);
}
