// The level map on the game's art: which levels are open, the stars of won levels, where the
// gnome stands and which page shows first, paging by swipes, the booster popups and counters.
#include <gtest/gtest.h>

#include "Art.hpp"
#include "Progress.hpp"
#include "Screens.hpp"
#include "core/GameEvent.hpp"
#include "core/GlobalDispatcher.hpp"
#include "frontend/BoosterPopup.hpp"
#include "frontend/ClipButton.hpp"
#include "frontend/MapState.hpp"
#include "platform/display/MouseEvent.hpp"
#include "platform/display/SwipeEvent.hpp"
#include "platform/display/TextField.hpp"

namespace {

class Map : public ScreenTest {
 protected:
  std::shared_ptr<MapState> open(std::shared_ptr<Stats> s) {
    // Kept by the fixture so that a test can change the progress behind an open map, such as the
    // coins.
    stats = std::move(s);
    auto map = std::make_shared<MapState>(art(), stats);
    stage->addChild(map);
    map->Enter();
    return map;
  }
  std::shared_ptr<rt::DisplayObjectContainer> road(MapState& map) {
    return std::dynamic_pointer_cast<rt::DisplayObjectContainer>(map.mapScreen()->getChildByName("roadMc"));
  }
  std::shared_ptr<ClipButton> button(MapState& map, int i) {
    return std::dynamic_pointer_cast<ClipButton>(road(map)->getChildByName("l" + std::to_string(i)));
  }
  std::shared_ptr<rt::MovieClip> star(MapState& map, int i) {
    return std::dynamic_pointer_cast<rt::MovieClip>(road(map)->getChildByName("starl" + std::to_string(i)));
  }
  std::string text(MapState& map, const char* name) {
    return std::dynamic_pointer_cast<rt::TextField>(map.mapScreen()->getChildByName(name))->text();
  }
  // Goes through start and end as a played level does, so opening the next level and keeping the
  // score are left to Stats.
  void win(Stats& s, int level, uint32_t score) {
    s.levelStart("l" + std::to_string(level));
    s.levelEnd(true, score);
  }
  // Clicks a level's button where it shows on the stage.
  void clickLevel(MapState& map, int i) {
    auto b = button(map, i);
    auto p = b->localToGlobal({0, 0});
    click(p.x, p.y);
  }
  // The event goes straight to the screen, without any pointer movement. Only the signs of the
  // offsets matter to these tests, and 0.8 s lets the road finish its slide before its place is
  // checked.
  void swipe(MapState& map, int offsetX, int offsetY) {
    rt::SwipeEvent e(offsetX, offsetY, 300, 400);
    map.mapScreen()->dispatchEvent(e);
    run(0.8);
  }

  Progress progress{40};
  std::shared_ptr<Stats> stats;
};

TEST_F(Map, FirstStart) {
  auto map = open(progress.open());
  ASSERT_TRUE(road(*map));
  EXPECT_EQ(map->levelDefault(), "l1");
  EXPECT_TRUE(button(*map, 1)->enabled());
  for (int i = 2; i <= 40; ++i) {
    ASSERT_TRUE(button(*map, i)) << i;
    EXPECT_FALSE(button(*map, i)->enabled()) << i;
    // Frame 4 is the resting look of a disabled button.
    EXPECT_EQ(button(*map, i)->currentFrame(), 4) << i;
  }
  for (int i = 1; i <= 40; ++i) EXPECT_FALSE(star(*map, i)->visible()) << i;
  auto gnome = road(*map)->getChildByName("gnome");
  EXPECT_EQ(gnome->x(), button(*map, 1)->x());
  EXPECT_EQ(gnome->y(), button(*map, 1)->y());
  EXPECT_EQ(road(*map)->y(), 0);
  EXPECT_EQ(map->step(), 0);
  auto txt = std::dynamic_pointer_cast<rt::TextField>(button(*map, 7)->getChildByName("txt"));
  ASSERT_TRUE(txt);
  EXPECT_EQ(txt->text(), "7");
  EXPECT_EQ(text(*map, "coinTxt"), "6");
  EXPECT_EQ(text(*map, "removeballTxt"), "0");
  EXPECT_FALSE(ads().bannerRequested()) << "the banner is hidden on the map";

  // The closed level is clicked first, while level_down cannot have sounded yet, so its absence
  // means something.
  clickLevel(*map, 2);
  EXPECT_TRUE(sounding("level_error"));
  EXPECT_FALSE(sounding("level_down"));
  EXPECT_FALSE(map->Update(0.1)) << "a closed level leads nowhere";
  clickLevel(*map, 1);
  EXPECT_TRUE(sounding("level_down"));
  auto result = map->Update(0.1);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->level, "l1");
}

TEST_F(Map, AfterLevelFiveIsWon) {
  auto s = progress.open();
  for (int i = 1; i <= 4; ++i) win(*s, i, i == 4 ? 9 : 10);  // gold score is 10 of 40 balls
  win(*s, 5, 10);
  auto map = open(s);
  // The default is the last level won, not the newly opened l6, and the gnome stands there too.
  EXPECT_EQ(map->levelDefault(), "l5");
  auto gnome = road(*map)->getChildByName("gnome");
  EXPECT_EQ(gnome->x(), button(*map, 5)->x());
  EXPECT_TRUE(button(*map, 6)->enabled());
  EXPECT_FALSE(button(*map, 7)->enabled());
  EXPECT_TRUE(star(*map, 5)->visible());
  EXPECT_EQ(star(*map, 5)->currentFrame(), 2) << "gold";
  EXPECT_EQ(star(*map, 4)->currentFrame(), 1) << "one below gold";
  EXPECT_EQ(star(*map, 5)->x(), button(*map, 5)->x());
  EXPECT_EQ(star(*map, 5)->y(), button(*map, 5)->y());
  EXPECT_FALSE(star(*map, 6)->visible());
}

TEST_F(Map, SkippedLevelIsOpenWithoutAStar) {
  auto s = progress.open();
  win(*s, 1, 10);
  // The level is started and lost before it is skipped. Skipping opens l2 and l3 alike, but only a
  // win brings out a star.
  s->levelStart("l2");
  s->levelEnd(false);
  s->skipLevel();
  auto map = open(s);
  EXPECT_TRUE(button(*map, 2)->enabled());
  EXPECT_FALSE(star(*map, 2)->visible());
  EXPECT_TRUE(button(*map, 3)->enabled());
}

TEST_F(Map, AllCompletedAfterARestartPutsTheGnomeOnTheLastLevel) {
  {
    // The inner block ends this Stats before another is opened, so the map below works from what
    // was saved, as after a restart.
    auto s = progress.open();
    for (int i = 1; i <= 40; ++i) win(*s, i, 10);
  }
  auto map = open(progress.open());
  // There is no level after l40 to open, so the last one stays the default.
  EXPECT_EQ(map->levelDefault(), "l40");
  EXPECT_EQ(road(*map)->y(), 853) << "l40 lies on the upper page";
  EXPECT_EQ(map->step(), 1);
}

TEST_F(Map, SwipesPageTheRoad) {
  auto map = open(progress.open());
  struct Step {
    int offsetX, offsetY;
    double y;
  };
  // The road has two pages, at y 0 and 853. Swiping up on the lower page or down on the upper one
  // stays put, and sideways swipes change nothing on either page.
  const std::vector<Step> steps = {
      {0, -1, 0}, {0, 1, 853}, {0, 1, 853}, {1, 0, 853}, {-1, 0, 853}, {0, -1, 0}, {1, 0, 0},
  };
  for (size_t i = 0; i < steps.size(); ++i) {
    swipe(*map, steps[i].offsetX, steps[i].offsetY);
    EXPECT_EQ(road(*map)->y(), steps[i].y) << "swipe " << i;
  }
}

TEST_F(Map, ExitLandsTheRoadAndStopsListening) {
  auto map = open(progress.open());
  rt::SwipeEvent down(0, 1, 300, 400);
  map->mapScreen()->dispatchEvent(down);
  // Stops in the middle of the slide, which the next two checks confirm; otherwise Exit would have
  // nothing to finish.
  run(0.1);
  EXPECT_GT(road(*map)->y(), 0);
  EXPECT_LT(road(*map)->y(), 853);
  EXPECT_TRUE(stage->gestureMode());
  map->Exit();
  // Exit puts the road at the end of its slide at once instead of leaving it between pages.
  EXPECT_EQ(road(*map)->y(), 853);
  EXPECT_FALSE(stage->gestureMode());
  // The shown counter is 6. A listener still on the global dispatcher would answer the event below
  // by writing 99.
  stats->gameCoin = 99;
  GameEvent changed(GameEvent::FLUSH_TIPS_NUM);
  GlobalDispatcher::dispatcher().dispatchEvent(changed);
  EXPECT_EQ(text(*map, "coinTxt"), "6");
}

TEST_F(Map, BoosterBoughtFromTheMapShowsAtOnce) {
  auto map = open(progress.open());
  // Set behind the map's back, without an event, so the counter is still old. The purchase takes 6
  // of the 9 coins, and the 3 shown at the end proves that it redraws the counters.
  stats->gameCoin = 9;
  auto b0 = map->mapScreen()->getChildByName("b0")->localToGlobal({0, 0});
  click(b0.x, b0.y);
  // The popup was added last, so it is the map's topmost child.
  auto popup = std::dynamic_pointer_cast<BoosterPopup>(map->getChildAt(map->numChildren() - 1));
  ASSERT_TRUE(popup);
  EXPECT_EQ(popup->type(), 0u);
  auto buy = popup->getChildByName("buy_btn")->localToGlobal({0, 0});
  click(buy.x, buy.y);
  EXPECT_EQ(text(*map, "removeballTxt"), "1");
  EXPECT_EQ(text(*map, "anyballTxt"), "0");
  EXPECT_EQ(text(*map, "coinTxt"), "3");
}

TEST_F(Map, MenuButtonLeadsBack) {
  auto map = open(progress.open());
  auto home = map->mapScreen()->getChildByName("menu_btn")->localToGlobal({0, 0});
  click(home.x, home.y);
  auto result = map->Update(0.1);
  ASSERT_TRUE(result);
  EXPECT_TRUE(result->back);
  // The record carries either a level or the way back; here no level may be set along with it.
  EXPECT_FALSE(result->level);
}

}  // namespace
