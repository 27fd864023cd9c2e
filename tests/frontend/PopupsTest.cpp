// The booster popup spends coins on one booster and announces each purchase once on the game
// event bus; the buy-balls offer takes five coins or nothing.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Progress.hpp"
#include "core/GameEvent.hpp"
#include "core/GlobalDispatcher.hpp"
#include "frontend/BoosterPopup.hpp"
#include "frontend/BuyBallsPopup.hpp"
#include "frontend/FrontendClasses.hpp"
#include "platform/display/Stage.hpp"
#include "platform/library/ClipLibrary.hpp"

namespace {

// The popup's parts at known places: buy_btn (frame 1) and continue_btn (frame 2) at (0, 400),
// close_btn a simple button at (400, 0), showf_btn at (200, 0).
const char* kPopup = R"(<library>
  <clip class="Square"><rect width="40" height="40" fill="#fff"/></clip>
  <clip class="Kind"><stop frame="1"/><stop frame="2"/>
    <layer><key frame="1"><rect width="10" height="10"/></key><key frame="2"><circle r="5"/></key></layer></clip>
  <button class="Cross"><up><rect width="40" height="40" fill="#f00"/></up></button>
  <clip class="BoosterPopup" base="BoosterPopup"><stop frame="1"/><stop frame="2"/>
    <layer><key frame="1"><place class="Kind" name="typeMc" x="300" y="300"/>
      <place class="Cross" name="close_btn" x="400"/></key></layer>
    <layer><key frame="1"><place class="Square" name="buy_btn" y="400"/><place class="Cross" name="showf_btn" x="200"/></key>
      <key frame="2"><place class="Square" name="continue_btn" y="400"/></key></layer>
  </clip>
</library>)";

// Every test starts from a fresh Progress, whose Stats open with 6 coins and no boosters. The
// counter stands in for the game's listeners and turns each FLUSH_TIPS_NUM event into one more in
// announced. The order of the fields matters: stats is opened from progress in its initializer, so
// progress has to be declared before it.
class Popups : public ::testing::Test {
 protected:
  void SetUp() override {
    FrontendClasses::registerWith(library);
    auto loaded = library.loadString(kPopup, "popups-test.xml");
    ASSERT_TRUE(loaded.ok()) << loaded.message();
    stage->addChild(screen);
    GlobalDispatcher::dispatcher().addEventListener(GameEvent::FLUSH_TIPS_NUM, counter);
  }
  void TearDown() override {
    // The dispatcher is global and outlives the fixture, while counter captures this. Left
    // registered, it would be called by a later test's purchase with a fixture that is gone.
    GlobalDispatcher::dispatcher().removeEventListener(GameEvent::FLUSH_TIPS_NUM, counter);
  }

  // The popup goes on top of whatever the screen already holds, so with several open the last one
  // opened takes the clicks.
  std::shared_ptr<BoosterPopup> open(uint32_t kind) {
    auto popup = BoosterPopup::create(library, stats, kind);
    EXPECT_TRUE(popup);
    screen->addChild(popup);
    return popup;
  }
  void click(double x, double y) {
    stage->pointerDown(x, y);
    stage->pointerUp(x, y);
  }
  // The point is the middle of the 40 x 40 square at (0, 400). buy_btn is there in frame 1 and
  // continue_btn in frame 2, so the same click first buys and then confirms.
  void clickBuy() { click(20, 420); }
  void clickClose() { click(420, 20); }

  rt::ClipLibrary library;
  std::shared_ptr<rt::Stage> stage = rt::Stage::create();
  std::shared_ptr<rt::Sprite> screen = std::make_shared<rt::Sprite>();
  Progress progress;
  std::shared_ptr<Stats> stats = progress.open();
  int announced = 0;
  rt::EventListener counter{[this](rt::Event&) { ++announced; }};
};

TEST_F(Popups, PurchaseWithEnoughAndTooFewCoins) {
  struct Case {
    uint32_t kind;
    uint32_t coins;
    bool bought;
    uint32_t coinsAfter;
  };
  // The rows show a price of 6 for REMOVECOLOR and 3 for ANYBALL. Each kind is tried with exactly
  // its price, with one coin less and with more, for example 20 - 6 = 14 and 5 - 3 = 2.
  const std::vector<Case> cases = {
      {BoosterPopup::REMOVECOLOR, 6, true, 0},   {BoosterPopup::REMOVECOLOR, 5, false, 5},
      {BoosterPopup::REMOVECOLOR, 20, true, 14}, {BoosterPopup::ANYBALL, 3, true, 0},
      {BoosterPopup::ANYBALL, 5, true, 2},       {BoosterPopup::ANYBALL, 2, false, 2},
  };
  for (const auto& c : cases) {
    stats->gameCoin = c.coins;
    // The two counts start at different values, and both are checked after the click, so a
    // purchase credited to the other booster shows up.
    stats->removecolorBonusNum = 1;
    stats->anyballBonusNum = 4;
    announced = 0;
    auto popup = open(c.kind);
    auto typeMc = std::dynamic_pointer_cast<rt::MovieClip>(popup->getChildByName("typeMc"));
    ASSERT_TRUE(typeMc);
    // The kind's number doubles as the frame of typeMc, so the constants have to match the order
    // of the frames in the Kind clip.
    EXPECT_EQ(typeMc->currentFrame(), static_cast<int>(c.kind));
    EXPECT_EQ(popup->currentFrame(), 1);

    clickBuy();
    const uint32_t up = c.bought ? 1 : 0;
    EXPECT_EQ(stats->gameCoin, c.coinsAfter) << c.kind << "/" << c.coins;
    EXPECT_EQ(stats->removecolorBonusNum, 1 + (c.kind == BoosterPopup::REMOVECOLOR ? up : 0));
    EXPECT_EQ(stats->anyballBonusNum, 4 + (c.kind == BoosterPopup::ANYBALL ? up : 0));
    EXPECT_EQ(announced, static_cast<int>(up));
    EXPECT_EQ(popup->currentFrame(), c.bought ? 2 : 1);
    // Neither a purchase nor a refusal takes the popup off the screen, so the test removes it
    // before the next case opens its own.
    screen->removeChild(popup);
  }
}

TEST_F(Popups, OneAnnouncementPerBoosterBoughtAndTheConfirmationCloses) {
  // Twelve coins pay for both boosters: 12 - 6 = 6 after the upper popup, then 6 - 3 = 3 after the
  // lower one.
  stats->gameCoin = 12;
  auto first = open(BoosterPopup::ANYBALL);
  auto second = open(BoosterPopup::REMOVECOLOR);  // on top: takes the click
  clickBuy();
  EXPECT_EQ(announced, 1);
  EXPECT_EQ(stats->removecolorBonusNum, 1u);
  // Confirmation: the click on continue_btn closes the top popup and buys nothing more.
  clickBuy();
  EXPECT_EQ(announced, 1);
  EXPECT_FALSE(second->parent());
  clickBuy();  // now the anyball popup below
  EXPECT_EQ(announced, 2);
  EXPECT_EQ(stats->anyballBonusNum, 1u);
  EXPECT_EQ(stats->gameCoin, 3u);
  clickBuy();
  EXPECT_FALSE(first->parent());
}

TEST_F(Popups, AnnouncedPurchaseIsSavedByTheProgress) {
  // The game's set-up makes saveCoin the bus's first listener; so does this test.
  rt::EventListener save([this](rt::Event&) { stats->saveCoin(); });
  GlobalDispatcher::dispatcher().addEventListener(GameEvent::FLUSH_TIPS_NUM, save);
  open(BoosterPopup::ANYBALL);
  clickBuy();
  // save is local to this test and has to leave the global bus before it goes out of scope.
  GlobalDispatcher::dispatcher().removeEventListener(GameEvent::FLUSH_TIPS_NUM, save);
  // A second Stats on the same directory reads what was stored, not the values still in memory in
  // stats. The expected 3 coins are the starting 6 less the price of 3.
  auto reopened = progress.open();
  EXPECT_EQ(reopened->gameCoin, 3u);
  EXPECT_EQ(reopened->anyballBonusNum, 1u);
}

TEST_F(Popups, CloseBuysNothingAndRemovesItself) {
  auto popup = open(BoosterPopup::REMOVECOLOR);
  std::weak_ptr<BoosterPopup> watch = popup;
  // With the test's own pointer gone, the display list should be the popup's last owner. The weak
  // pointer then expires only if no listener or cycle inside the popup keeps it alive after it
  // closes.
  popup.reset();
  clickClose();
  EXPECT_TRUE(watch.expired()) << "the popup let go of itself";
  EXPECT_EQ(screen->numChildren(), 0);
  EXPECT_EQ(stats->gameCoin, 6u);
  EXPECT_EQ(announced, 0);
}

TEST(BuyBallsOffer, FiveCoinsForFiveBalls) {
  Progress progress;
  auto stats = progress.open();
  struct Case {
    uint32_t coins;
    bool paid;
    uint32_t after;
  };
  // Exactly five coins are enough and leave 0, and 12 leaves 7. With 4 or 0 coins the purse must
  // stay as it was; the amounts are unsigned, so a subtraction without a check would wrap round to
  // a huge number.
  for (const Case& c : std::vector<Case>{{5, true, 0}, {4, false, 4}, {0, false, 0}, {12, true, 7}}) {
    stats->gameCoin = c.coins;
    EXPECT_EQ(BuyBallsPopup::pay(*stats), c.paid) << c.coins;
    EXPECT_EQ(stats->gameCoin, c.after) << c.coins;
  }
}

}  // namespace
