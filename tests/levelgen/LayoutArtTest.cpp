// The layout pieces as the clip library loads them: the board takes walls, glue points and
// boxes from their bounds and the level's ball size from the first ball, so the drawings
// must keep the sizes the generator assumes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "LayoutWriter.hpp"
#include "RopeLayout.hpp"
#include "common/GameAssets.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/library/ClipLibrary.hpp"

namespace fs = std::filesystem;

namespace {

// Loads the clip library anew for each test. A fatal failure in SetUp keeps the test body from
// running, so the tests may take the two classes checked here for granted.
class LayoutArt : public ::testing::Test {
 protected:
  // The game's clip folders, the built layouts and the source pieces, found as the game finds them.
  void SetUp() override {
    rt::ClipLibrary::LoadResult result = library.loadFolders(gameassets::folders("clips"));
    ASSERT_TRUE(result.ok()) << result.message();
    for (const char* cls : {LayoutWriter::kBallClass, "LevelsClip"})
      ASSERT_TRUE(library.hasClass(cls))
          << cls << " is in no clips folder under the asset folders:" << gameassets::searched()
          << " (LevelsClip is built by level_layouts)";
  }
  rt::ClipLibrary library;
};

// The size and frame count that a drawing must have to agree with the generator's constants.
struct PieceSize {
  const char* clipClass;
  double width, height;
  int frames;
};

}  // namespace

TEST_F(LayoutArt, PiecesAreDrawnExactlyInsideTheirBoxes) {
  // The expected sizes come from the same constants the generator computes with, so changing a
  // constant without its drawing, or the reverse, fails here.
  const PieceSize pieces[] = {
      {LayoutWriter::kBallClass, 32, 32, 1},
      {LayoutWriter::kStarClass, 32, 32, 1},
      {LayoutWriter::kWallClass, LayoutWriter::kWallArtLength, LayoutWriter::kWallArtThickness, 1},
      {LayoutWriter::kGlueClass, layout::kGlueWidth, layout::kGlueHeight, 1},
      {LayoutWriter::kAnyballClass, layout::kBoxSize, layout::kBoxSize, 1},
      {LayoutWriter::kRemovecolorClass, layout::kBoxSize, layout::kBoxSize, 1},
      {"LayoutRopeTop", RopeLayout::kHookSize, RopeLayout::kHookSize, 8},
      {"LayoutRopeSection", RopeLayout::kTwineWidth, RopeLayout::kTwineLength, 8},
      {"LayoutRopeEnd", RopeLayout::kCapWidth, RopeLayout::kCapHeight, 8},
  };
  for (const PieceSize& p : pieces) {
    std::shared_ptr<rt::MovieClip> clip = library.createClip(p.clipClass);
    ASSERT_TRUE(clip) << p.clipClass;
    // Measured in the clip's own coordinates, so no parent position or scale enters and the origin
    // is the clip's own.
    rt::Rect b = clip->getBounds(clip.get());
    // The board cuts sizes to whole pixels and centres the box on the origin.
    EXPECT_EQ(static_cast<int>(b.width), static_cast<int>(p.width)) << p.clipClass;
    // Cutting to whole pixels works in one direction only: a piece drawn at 16.02 still counts as
    // 16, but one at 15.99 counts as 15 and fails.
    EXPECT_EQ(static_cast<int>(b.height), static_cast<int>(p.height)) << p.clipClass;
    EXPECT_NEAR(b.x + b.width / 2, 0, 0.5) << p.clipClass;
    EXPECT_NEAR(b.y + b.height / 2, 0, 0.5) << p.clipClass;
    EXPECT_EQ(clip->totalFrames(), p.frames) << p.clipClass;
  }
  // The ball needs a child of this name in addition to the right size.
  EXPECT_TRUE(library.createClip(LayoutWriter::kBallClass)->getChildByName("diffuse"));
}

TEST_F(LayoutArt, RopeSectionsWaitOnTheirFirstFrameUntilReleased) {
  for (const char* section : {"LayoutRopeTop", "LayoutRopeSection", "LayoutRopeEnd"}) {
    std::shared_ptr<rt::MovieClip> clip = library.createClip(section);
    // A clip of 8 frames would stand on frame 3 after two advances unless it stops itself on its
    // first frame.
    clip->advanceFrame();
    clip->advanceFrame();
    EXPECT_EQ(clip->currentFrame(), 1) << section;
  }
}

TEST_F(LayoutArt, EveryLevelFrameHoldsTintedBallsOfTheBallSize) {
  std::shared_ptr<rt::MovieClip> levels = library.createClip("LevelsClip");
  ASSERT_TRUE(levels);
  // At least 40, so further levels may be added; the loop checks the first 40, whose labels l1 to
  // l40 must sit on frames 1 to 40.
  ASSERT_GE(levels->totalFrames(), 40);
  for (int n = 1; n <= 40; ++n) {
    std::string name = "l" + std::to_string(n);
    // The string_view makes this a jump to a label, not to a frame number.
    ASSERT_TRUE(levels->gotoAndStop(std::string_view(name))) << name;
    EXPECT_EQ(levels->currentFrame(), n);
    bool sawBall = false;
    // The children belong to the current frame, so they are read again after each jump.
    for (int i = 0; i < levels->numChildren(); ++i) {
      std::shared_ptr<rt::DisplayObject> child = levels->getChildAt(i);
      if (child->name() == "ball") {
        // Only the first ball in child order is measured, because that is the one the level's ball
        // size is taken from.
        if (!sawBall) {
          EXPECT_DOUBLE_EQ(child->width(), 32) << name;
        }
        sawBall = true;
        const rt::ColorTransform& ct = child->colorTransform();
        // With all multipliers at zero nothing of the drawing's own colour remains, and the tint
        // alone decides what the ball's colour is.
        EXPECT_EQ(ct.redMultiplier + ct.greenMultiplier + ct.blueMultiplier, 0) << name;
        EXPECT_GT(ct.color(), 4u) << name;
      }
      if (child->name() == "rope") {
        auto rope = std::dynamic_pointer_cast<rt::MovieClip>(child);
        ASSERT_TRUE(rope && rope->numChildren() >= 2) << name;
        // Order matters inside a rope: its last child has to be the end piece, with at least one
        // other piece before it.
        auto last = std::dynamic_pointer_cast<rt::MovieClip>(rope->getChildAt(rope->numChildren() - 1));
        ASSERT_TRUE(last) << name;
        EXPECT_EQ(last->className(), "LayoutRopeEnd") << name;
      }
    }
    // Without this, a frame with no ball at all would pass, since the checks above run only for
    // children that exist.
    EXPECT_TRUE(sawBall) << name;
  }
}
