/*
 * Checks the pictures of balls: how BitmapCache shares and sizes drawings, how a colour tints them
 * and picks their sign, and how BallView handles ice, booster types, marks and danger. The fixture
 * loads a small clip library, hands it to the cache and replaces the renderer with a recorder, so
 * tests look up what a drawing was made from instead of reading pixels. Time moves only through
 * the fixture's hand-driven clock. The cache, drawer and animation clock are global, so each
 * fixture test starts by resetting them. The last test leaves the fixture aside and checks the
 * game's own clip library.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "board/BallType.hpp"
#include "board/BallView.hpp"
#include "board/BitmapCache.hpp"
#include "common/GameAssets.hpp"
#include "platform/anim/Anim.hpp"
#include "platform/device/AssetLocator.hpp"
#include "platform/display/Bitmap.hpp"
#include "platform/display/BitmapData.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/library/ClipLibrary.hpp"

namespace {
// The sign test expects a frame of its own for each of these two colours, so changing a value here
// also means changing the pictures fixture.
constexpr std::uint32_t RED = 0xE8412C;
constexpr std::uint32_t BLUE = 0x2F7CE0;

// Ties the global cache and drawer to this object for the length of one test.
class BallViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto result = library.loadFiles({FROSTPOP_BOARD_FIXTURES "/pictures.xml"});
    ASSERT_TRUE(result.ok()) << result.message();
    BitmapCache::setLibrary(&library);
    // Drawings left by an earlier test would be reused without calling the drawer, leaving nothing
    // recorded, and would also upset the exact drawing count.
    BitmapCache::clear();
    rt::Anim::reset();
    // Record what each drawing was drawn from: the colour of its "diffuse" part.
    rt::BitmapData::setDrawer(
        [this](rt::BitmapData& target, const rt::DisplayObject& source, const rt::Matrix&, bool) {
          // A source that is no container, or has no such part, is recorded as an identity
          // transform and as mark frame 0. Real frames count from 1, so 0 can only mean that the
          // mark is absent.
          auto* clip = dynamic_cast<const rt::DisplayObjectContainer*>(&source);
          auto diffuse = clip ? clip->getChildByName("diffuse") : nullptr;
          tints[&target] = diffuse ? diffuse->colorTransform() : rt::ColorTransform();
          auto mark = clip ? std::dynamic_pointer_cast<rt::MovieClip>(clip->getChildByName("mark")) : nullptr;
          marks[&target] = mark ? mark->currentFrame() : 0;
        });
  }
  // The drawer captures this fixture and the cache points at its library member, so both are
  // unhooked before the fixture is destroyed.
  void TearDown() override {
    rt::BitmapData::setDrawer(nullptr);
    BitmapCache::setLibrary(nullptr);
  }
  // Steps the clock in 20 ms frames, 50 to the second: fade(0.5) runs 25 frames. A part of a frame
  // is dropped.
  void fade(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 50); ++i) {
      rt::Anim::clock().advance(20);
      rt::Anim::frame();
    }
  }

  rt::ClipLibrary library;
  // Keyed by the drawing's address, not the bitmap's, since several bitmaps can share one drawing.
  // Tests read it with at(), which throws if the drawing was never rendered.
  std::map<const rt::BitmapData*, rt::ColorTransform> tints;
  std::map<const rt::BitmapData*, int> marks;
};
}  // namespace

// The anyball matches from either side, even against colour 0, while the star matches its own code
// but not an ordinary colour. Colour 0 is no wildcard: it fails against RED.
TEST(BallViewColour, SameColorMatchesEqualsAndTheAnyball) {
  struct Case {
    std::uint32_t view, other;
    bool same;
  };
  const Case cases[] = {
      {RED, RED, true},
      {RED, BLUE, false},
      {RED, BallType::ANYBALL, true},
      {BallType::ANYBALL, BLUE, true},
      {0, 0, true},
      {0, RED, false},
      {0, BallType::ANYBALL, true},
      {BallType::STAR, BallType::STAR, true},
      {BallType::STAR, RED, false},
  };
  for (const Case& c : cases) {
    BallView view(c.view, 32, 1, false);
    EXPECT_EQ(view.sameColor(c.other), c.same) << std::hex << c.view << " vs " << c.other;
  }
}

TEST_F(BallViewTest, DrawingsAreSharedByClassHundredthsAndColour) {
  // The scale is cut to hundredths, not rounded: 0.503 and 0.508 both give 50, whereas rounding
  // would put 0.508 with 0.51. With the other colour that makes three drawings for four calls.
  auto a = BitmapCache::getBitmap("BallClip", true, 0.503, RED);
  auto b = BitmapCache::getBitmap("BallClip", false, 0.508, RED);
  auto c = BitmapCache::getBitmap("BallClip", true, 0.51, RED);
  auto d = BitmapCache::getBitmap("BallClip", true, 0.503, BLUE);
  EXPECT_EQ(a->bitmapData(), b->bitmapData()) << "same hundredth; the sub-pixel flag is no part of the key";
  EXPECT_NE(a->bitmapData(), c->bitmapData());
  EXPECT_NE(a->bitmapData(), d->bitmapData());
  EXPECT_NE(a, b) << "every call gives a bitmap of its own";
  EXPECT_EQ(BitmapCache::drawingCount(), 3u);
}

TEST_F(BallViewTest, DrawingIsTheScaledWidthPlusMarginsAndCentred) {
  auto subPixel = BitmapCache::getBitmap("BallClip", true, 0.5, RED);
  auto snapped = BitmapCache::getBitmap("BallClip", false, 0.5, RED);
  // The 32 px ball at scale 0.5 is 16 px wide, plus 4 px of margin in all, which gives 20.
  EXPECT_EQ(subPixel->bitmapData()->width(), 16 + 4);
  EXPECT_EQ(subPixel->bitmapData()->height(), 16 + 4);
  EXPECT_DOUBLE_EQ(subPixel->scaleX(), 0.99);
  EXPECT_EQ(subPixel->pixelSnapping(), rt::PixelSnapping::Never);
  // Centring uses the size after scaling: 20 * 0.99 / 2 puts the sub-pixel bitmap at -9.9, while
  // the unscaled one sits at exactly -10.
  EXPECT_DOUBLE_EQ(subPixel->x(), -20 * 0.99 / 2);
  EXPECT_DOUBLE_EQ(snapped->scaleX(), 1);
  EXPECT_EQ(snapped->pixelSnapping(), rt::PixelSnapping::Always);
  EXPECT_DOUBLE_EQ(snapped->y(), -10);
  EXPECT_TRUE(snapped->smoothing());
}

TEST_F(BallViewTest, ColourZeroKeepsTheAuthoredPictureOthersPaintTheDiffuse) {
  struct Case {
    std::uint32_t colour;
    bool tinted;
    std::uint32_t rgb;
  };
  // Codes 1 and 2 are special to BallType but still tint here like plain RGB values; 0 alone
  // leaves the picture as authored.
  for (const Case c : {Case{0, false, 0}, Case{1, true, 1}, Case{2, true, 2}, Case{RED, true, RED}}) {
    auto bitmap = BitmapCache::getBitmap("BallClip", true, 1, c.colour);
    const rt::ColorTransform& ct = tints.at(bitmap->bitmapData().get());
    EXPECT_EQ(!ct.isIdentity(), c.tinted) << c.colour;
    if (c.tinted) {
      EXPECT_EQ(ct.color(), c.rgb);
      // A zero multiplier drops the part's own red, so the tint replaces the authored colour
      // instead of mixing with it.
      EXPECT_EQ(ct.redMultiplier, 0);
      EXPECT_EQ(ct.alphaMultiplier, 1) << "transparency unchanged";
    }
  }
}

TEST_F(BallViewTest, EachColourShowsItsOwnSignAndOthersNone) {
  struct Case {
    std::uint32_t colour;
    // Frame 1 is the blank sign, shown for a colour without one of its own and for colour 0.
    int frame;
  } cases[] = {{RED, 2}, {BLUE, 3}, {0x123456, 1}, {0, 1}};
  for (const Case& c : cases) {
    auto bitmap = BitmapCache::getBitmap("BallClip", true, 1, c.colour);
    EXPECT_EQ(marks.at(bitmap->bitmapData().get()), c.frame) << std::hex << c.colour;
  }
}

TEST_F(BallViewTest, SpecialColoursShowNoIce) {
  for (std::uint32_t c : {0u, 1u, 2u}) {
    BallView view(c, 32, 1, true);
    EXPECT_EQ(view.ice(), nullptr) << c;
    // Thawing a ball that has no ice must be harmless and leave the ball picture as the sole
    // child.
    view.unfreeze(false);
    EXPECT_EQ(view.numChildren(), 1);
  }
  BallView red(RED, 32, 1, true);
  ASSERT_NE(red.ice(), nullptr);
  EXPECT_TRUE(red.ice()->visible());
  // A ball built frozen has full ice at once, without a fade.
  EXPECT_DOUBLE_EQ(red.ice()->alpha(), 1);
}

TEST_F(BallViewTest, IceFadesInAndOut) {
  auto view = std::make_shared<BallView>(RED, 32, 1, false);
  view->freeze(false);
  ASSERT_NE(view->ice(), nullptr);
  EXPECT_DOUBLE_EQ(view->ice()->alpha(), 0);
  fade(0.5);
  // A loose bound, so the easing curve may change as long as the fade is past half by 0.5 s and
  // complete by 1.1 s.
  EXPECT_GT(view->ice()->alpha(), 0.5);
  fade(0.6);
  EXPECT_DOUBLE_EQ(view->ice()->alpha(), 1);
  view->unfreeze(false);
  fade(0.5);
  // Freezing again while the fade-out runs ends it at once and fades in from 0.
  view->freeze(false);
  EXPECT_DOUBLE_EQ(view->ice()->alpha(), 0);
  EXPECT_TRUE(view->ice()->visible());
  fade(0.3);
  // An instant thaw during a fade-in hides the ice for good.
  view->unfreeze(true);
  EXPECT_FALSE(view->ice()->visible());
  // Runs longer than a whole fade, so a fade-in left running would have time to bring the ice
  // back.
  fade(1.5);
  EXPECT_FALSE(view->ice()->visible());
}

TEST_F(BallViewTest, ChangeTypeAndBack) {
  auto view = std::make_shared<BallView>(RED, 32, 1, false);
  auto own = view->ballBitmap();
  // The argument is a booster number, not a colour: 1 gives the anyball, 0 the colour remover, and
  // -1 restores the ball's own colour and the very same bitmap object.
  view->changeType(1);
  EXPECT_EQ(view->color(), BallType::ANYBALL);
  EXPECT_TRUE(view->cacheAsBitmap());
  ASSERT_EQ(view->numChildren(), 1);
  EXPECT_NE(view->getChildAt(0), own);
  EXPECT_NEAR(view->getChildAt(0)->width(), 32, 1e-6) << "the booster picture takes the ball's size";
  view->changeType(0);
  EXPECT_EQ(view->color(), BallType::REMOVECOLOR);
  EXPECT_FALSE(view->cacheAsBitmap());
  view->changeType(-1);
  EXPECT_EQ(view->color(), RED);
  EXPECT_EQ(view->getChildAt(0), own);
}

TEST_F(BallViewTest, MarksAndDanger) {
  BallView view(RED, 32, 1, false);
  view.addMark();
  view.addMark();
  // The ball picture plus one child for each mark; marks pile up rather than replace each other.
  EXPECT_EQ(view.numChildren(), 3);
  view.setDanger(true);
  EXPECT_TRUE(view.inDanger());
  EXPECT_EQ(view.blendMode(), rt::BlendMode::HardLight);
  view.setDanger(false);
  EXPECT_FALSE(view.inDanger());
}

TEST(BoardPictures, TheGamesLibraryHoldsEveryPictureTheBoardMakes) {
  const auto folders = gameassets::folders("clips");
  const std::string searched = gameassets::searched();
  ASSERT_FALSE(folders.empty()) << "no clips folder under the asset folders:" << searched;
  rt::ClipLibrary library;
  auto result = library.loadFolders(folders);
  ASSERT_TRUE(result.ok()) << result.message();
  // Expectations rather than assertions, so one run lists all the missing names.
  for (const char* name : {"BallClip", "IceClip", "AnyballClip", "RemovecolorClip", "RemoveMark",
                           "ball_trail", "ball_ice1", "ball_ice2", "ball_ice3", "ball_ice4", "ball_ice5"})
    EXPECT_TRUE(library.hasClass(name)) << name;
  auto ball = library.createClip("BallClip");
  ASSERT_TRUE(ball);
  EXPECT_TRUE(ball->getChildByName("diffuse")) << "the part that takes the colour";
  EXPECT_NEAR(ball->width(), 32, 2) << "balls are 32 px across at scale 1";
}
