// The scene's smaller parts: the gnome's head, the weather and thermometer, the messages panel.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "platform/display/TextField.hpp"
#include "play/ChildPath.hpp"
#include "play/Gnome.hpp"
#include "play/MessagesPanel.hpp"
#include "play/PlayFixture.hpp"
#include "play/Thermometer.hpp"
#include "play/Weather.hpp"

namespace {

using playtest::PlayTest;

// ---- Gnome ----

class GnomeTest : public PlayTest {
 protected:
  // The base set-up comes first because it resets the clock and the tweens; each test then gets
  // its own clip and a head that has not moved.
  void SetUp() override {
    PlayTest::SetUp();
    clip = playtest::clip("GnomeClip");
    gnome = std::make_unique<Gnome>(clip);
  }
  // Hands dt straight to the gnome and leaves the clock alone. Adding 0.5 rounds to the nearest
  // count of frames: 1 s at 1/35 gives 35 updates.
  void run(double seconds, double p, double dt = 1.0 / 35) {
    for (int i = 0; i < static_cast<int>(seconds / dt + 0.5); ++i) gnome->update(dt, p);
  }
  std::shared_ptr<rt::MovieClip> clip;
  std::unique_ptr<Gnome> gnome;
};

TEST_F(GnomeTest, StartsOnTheCentreFrame) {
  EXPECT_EQ(gnome->center(), 11u);
  EXPECT_EQ(clip->currentFrame(), 11);
  run(1, 0);
  EXPECT_EQ(clip->currentFrame(), 11);
}

// The target is 11 + 11 * p, so 0.5 aims at 16.5 and shows frame 16, while -1 aims at 0 and shows
// the first frame. The cases share one gnome, each starting where the last one stopped; two
// seconds are ample at 35 frames a second, even for the turn from 1 to 22.
TEST_F(GnomeTest, HeadTurnsToTheLauncherAtAFixedSpeed) {
  struct Case {
    double p;
    int frame;
  };
  for (const Case k : {Case{-1, 1}, Case{1, 22}, Case{0, 11}, Case{0.5, 16}}) {
    run(2, k.p);
    EXPECT_EQ(clip->currentFrame(), k.frame) << k.p;
  }
}

TEST_F(GnomeTest, TenFramesTakeTenThirtyFifthsOfASecondAndDoNotOvershoot) {
  // p = 10/11 puts the target 10 frames right of the centre.
  const double p = 10.0 / 11;
  // Nine frames' worth of time in one step moves the head from 11 to 20, so the speed depends on
  // the time given and not on the number of updates.
  gnome->update(9.0 / 35, p);
  EXPECT_NEAR(gnome->frame(), 20, 1e-9);
  gnome->update(1.0 / 35, p);
  EXPECT_NEAR(gnome->frame(), 21, 1e-9);
  // A whole second would carry the head 35 frames on; it has to stop at the target of 21.
  gnome->update(1, p);
  EXPECT_NEAR(gnome->frame(), 21, 1e-9);
  EXPECT_EQ(clip->currentFrame(), 21);
}

// The target is 0.55 of a frame off, and even a full second does not move the head. This dead zone
// keeps it still for small changes of aim.
TEST_F(GnomeTest, TargetLessThanAFrameAwayLeavesTheHead) {
  gnome->update(1, 0.05);  // target 11.55
  EXPECT_NEAR(gnome->frame(), 11, 1e-9);
}

TEST_F(GnomeTest, HeldHeadDoesNotFollowUntilReleased) {
  gnome->makeIdle();
  run(1, 1);
  EXPECT_EQ(clip->currentFrame(), 11);
  gnome->stopIdle();
  // The same second that did nothing while the head was held now covers the 11 frames to the right
  // end.
  run(1, 1);
  EXPECT_EQ(clip->currentFrame(), 22);
}

TEST_F(GnomeTest, EmotionsChangeNothing) {
  for (const char* e :
       {Gnome::IDLE, Gnome::VICTORY, Gnome::DEFEAT, Gnome::HOT, Gnome::COLD, Gnome::DANGER, Gnome::HAPPY})
    gnome->emotion(e);
  EXPECT_EQ(clip->currentFrame(), 11);
  EXPECT_FALSE(gnome->isHeld());
}

// ---- Weather and thermometer ----

std::vector<pugi::xml_node> forecasts(pugi::xml_document& doc, const char* xml) {
  EXPECT_TRUE(doc.load_string(xml));
  // The nodes are handles into doc and own nothing, so the document has to outlive this list.
  std::vector<pugi::xml_node> out;
  for (auto f : doc.child("weather").children("forecast")) out.push_back(f);
  return out;
}

// In the third case a warmer and a colder forecast follow 0.2, so neither the highest, the lowest
// nor the last value would pass. Without any forecast the temperature is 0 and the list is empty.
TEST(WeatherTest, TheFirstForecastSetsTheTemperatureInDocumentOrder) {
  struct Case {
    const char* xml;
    double t;
    std::vector<std::uint32_t> percents;
  };
  const Case cases[] = {
      {"<weather><forecast><temperature>-0.1</temperature><percent>0</percent></forecast>"
       "<forecast><temperature>0.5</temperature><percent>25</percent></forecast>"
       "<forecast><temperature>1</temperature><percent>55</percent></forecast></weather>",
       -0.1,
       {0, 25, 55}},
      {"<weather><forecast><temperature>-0.3</temperature><percent>0</percent></forecast></weather>",
       -0.3,
       {0}},
      {"<weather><forecast><temperature>0.2</temperature><percent>0</percent></forecast>"
       "<forecast><temperature>0.4</temperature><percent>99</percent></forecast>"
       "<forecast><temperature>-1</temperature><percent>25</percent></forecast></weather>",
       0.2,
       {0, 99, 25}},
      {"<weather/>", 0, {}},
  };
  for (const auto& k : cases) {
    // Declared before weather, so that it is still there for as long as the nodes handed to
    // weather may be read.
    pugi::xml_document doc;
    Weather weather(forecasts(doc, k.xml));
    EXPECT_DOUBLE_EQ(weather.currentTemperature(), k.t);
    std::vector<std::uint32_t> percents;
    for (const auto& f : weather.forecasts()) percents.push_back(f.percent);
    EXPECT_EQ(percents, k.percents);
  }
}

// The frame is (1 - t) / 2 of the clip's length: 0.7 gives 0.15 * 40 = 6 and -0.1 gives 0.55 * 40
// = 22. At 1 the formula gives 0, which lies before the clip's first frame.
TEST_F(PlayTest, ThermometerFramesRunFromHottestToColdest) {
  struct Case {
    double t;
    int frame;
  };
  auto clip = playtest::clip("ThermometerClip");
  ASSERT_EQ(clip->totalFrames(), 40);
  for (const Case k : {Case{-0.1, 22}, Case{0.7, 6}, Case{-0.5, 30}, Case{-1, 40}, Case{0, 20}, Case{1, 0}})
    EXPECT_EQ(Thermometer::frameFor(k.t, 40), k.frame) << k.t;
  Thermometer thermometer(clip);
  thermometer.setTemperature(-0.1);
  EXPECT_EQ(clip->currentFrame(), 22);
  Thermometer hot(clip);
  hot.setTemperature(1);
  EXPECT_EQ(clip->currentFrame(), 1);  // frame 0 shows the first
}

// ---- Messages panel ----

class MessagesTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    clip = playtest::clip("MessagesClip");
    panel = std::make_unique<MessagesPanel>(clip);
  }
  // The word is a label of the text clip, in lower case, whereas messages are asked for in
  // capitals.
  std::string word() const { return ChildPath::as<rt::MovieClip>(clip, "text_mc")->currentLabel(); }
  std::string value() const {
    return ChildPath::as<rt::TextField>(clip, "value_mc/value_cached_mc/value_txt")->text();
  }
  bool numberShown() const {
    return ChildPath::find(clip, "value_mc/value_cached_mc/value_txt")->visible() &&
           ChildPath::find(clip, "cloud_mc")->visible();
  }
  std::shared_ptr<rt::MovieClip> clip;
  std::unique_ptr<MessagesPanel> panel;
};

TEST_F(MessagesTest, HiddenUntilAMessageComes) {
  EXPECT_FALSE(clip->visible());
  EXPECT_FALSE(clip->isPlaying());
}

// The steps sit 0.1 s on either side of the changes at 2 s and 4 s, and just before the end at 6
// s.
TEST_F(MessagesTest, MessagesQueueAndPlayTwoSecondsEach) {
  panel->showMessage("MULTI", 2);
  panel->showMessage("COMBO", 3);
  panel->showMessage("EXTRA", 1);
  struct Step {
    double at;
    const char* word;
    const char* value;
  };
  double now = 0;
  for (const Step s : {Step{0.1, "multi", "+2"}, Step{1.9, "multi", "+2"}, Step{2.1, "combo", "+3"},
                       Step{3.9, "combo", "+3"}, Step{4.1, "extra", "+1"}, Step{5.9, "extra", "+1"}}) {
    // Step times count from the first message, so only the difference is waited: from 0.1 to 1.9
    // that is 1.8 s, or 36 ticks.
    wait(s.at - now, 0.05);
    now = s.at;
    EXPECT_TRUE(clip->visible()) << s.at;
    EXPECT_EQ(word(), s.word) << s.at;
    EXPECT_EQ(value(), s.value) << s.at;
  }
  // Reaches 6.1 s, past the end of the third message.
  wait(0.2, 0.05);
  EXPECT_FALSE(clip->visible());
  EXPECT_FALSE(panel->isPlaying());
  EXPECT_EQ(panel->queued(), 0u);
}

TEST_F(MessagesTest, NumberZeroShowsNoNumberNorBackdrop) {
  panel->showMessage("CANDY", 0);
  tick();
  EXPECT_EQ(word(), "candy");
  EXPECT_FALSE(numberShown());
  // Outlasts the two seconds of the first message, since otherwise the next one would be queued.
  wait(2.1, 0.05);
  panel->showMessage("COMBO", 5);  // the panel is idle again: it plays at once
  EXPECT_TRUE(panel->isPlaying());
  EXPECT_EQ(panel->queued(), 0u);
  EXPECT_TRUE(numberShown());
  EXPECT_EQ(value(), "+5");
}

// Forty frames spread over two seconds put frame 20 at the half, give or take one for the tick
// length. The last frame still stands when the time is up.
TEST_F(MessagesTest, PanelFramesRunOverTwoSeconds) {
  panel->showMessage("COMBO", 3);
  EXPECT_EQ(clip->currentFrame(), 1);
  wait(1, 0.05);
  EXPECT_NEAR(clip->currentFrame(), 20, 1);
  wait(1, 0.05);
  EXPECT_EQ(clip->currentFrame(), 40);
}

}  // namespace
