/*
 * Builds display objects from clip XML and checks what the library hands back: types, children,
 * frames, fills, bounds and pointer behaviour. The definitions come from the game's clip folders,
 * from strings, or from files written to a temporary folder. Each test has its own library, so
 * registrations and loaded classes do not carry over to another test. Where a code class is needed
 * it is registered first, then the XML is loaded and its result checked, and only then are clips
 * created by class name.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/GameAssets.hpp"
#include "platform/display/Shape.hpp"
#include "platform/display/SimpleButton.hpp"
#include "platform/display/Stage.hpp"
#include "platform/display/TextField.hpp"
#include "platform/library/ClipLibrary.hpp"

using namespace rt;

namespace {

// A stand-in for a code class behind clips: stops on frame 1 and looks up its label when made.
class TestButton : public MovieClip {
 public:
  // The base constructor has to place the children of frame 1 before this body runs; the lookup
  // records whether it did.
  explicit TestButton(std::shared_ptr<const Timeline> t) : MovieClip(std::move(t)) {
    stop();
    labelSeenInConstructor = getChildByName("txt") != nullptr;
    setMouseChildren(false);
  }
  // The initializer runs before the constructor body, so it does not overwrite the value stored
  // there.
  bool labelSeenInConstructor = false;
};

// PlayButton names its base only as a string, so the same XML serves tests with and without a
// registered TestButton. BackButton has no down state and a square hit area that reaches past its
// circles.
const char* SCREEN = R"xml(<library>
  <clip class="PlayButton" base="TestButton">
    <rect x="0" y="0" width="100" height="40" fill="#00f"/>
    <text name="txt" width="100" height="40">Play</text>
  </clip>
  <clip class="Decoration"><circle r="5"/></clip>
  <button class="BackButton">
    <up><circle r="20" fill="#fff"/></up>
    <over><circle r="22" fill="#ff0"/></over>
    <hit><rect x="-20" y="-20" width="40" height="40"/></hit>
  </button>
  <clip class="TestScreen">
    <place class="PlayButton" name="play_btn" x="100" y="200"/>
    <place class="BackButton" name="back_btn" x="20" y="20"/>
    <place class="Decoration" name="deco" tint="#33cc99" blend="multiply" alpha="0.5" mouse="false"/>
  </clip>
</library>)xml";

}  // namespace

TEST(ClipLibrary, LoadsTheGameClipFolders) {
  ClipLibrary lib;
  const auto folders = gameassets::folders("clips");
  // Fails with its own message when no folder is found, so that case is not mistaken for a missing
  // class further down.
  ASSERT_FALSE(folders.empty()) << gameassets::missing("clips");
  auto result = lib.loadFolders(folders);
  ASSERT_TRUE(result.ok()) << result.message();
  for (const char* cls : {"SampleButton", "SampleCard", "SampleBall"})
    ASSERT_TRUE(lib.hasClass(cls)) << cls << " is in no clips folder under the asset folders:"
                                   << gameassets::searched();
  auto ball = lib.createClip("SampleBall");
  ASSERT_TRUE(ball);
  // The cast yields null if the child is absent or is not a MovieClip, and the next assertion
  // catches both.
  auto diffuse = std::dynamic_pointer_cast<MovieClip>(ball->getChildByName("diffuse"));
  ASSERT_TRUE(diffuse);
  EXPECT_EQ(diffuse->className(), "SampleBallDiffuse");
  // Ball, drawn around its origin with a radius of 16 (the shadow 1 px lower).
  Rect b = ball->getBounds(ball.get());
  // Measured in the ball's own coordinates: radius 16 gives a left edge at -16 and a width of 32,
  // and the lowered shadow stretches the height from 32 to 33.
  EXPECT_NEAR(b.x, -16, 1e-3);
  EXPECT_NEAR(b.width, 32, 1e-3);
  EXPECT_NEAR(b.height, 33, 1e-3);
}

TEST(ClipLibrary, SampleButtonKeepsItsLabelThroughItsSixFrames) {
  ClipLibrary lib;
  // Ties the base name ClipButton to TestButton. It is the only class registered here, so
  // SampleButton can come back as a TestButton only through that name.
  lib.registerClass<TestButton>("ClipButton");
  ASSERT_TRUE(lib.loadFolders(gameassets::folders("clips")).ok());
  auto button = lib.createAs<TestButton>("SampleButton");
  ASSERT_TRUE(button) << "no SampleButton in the clips folders under the asset folders:"
                      << gameassets::searched();
  EXPECT_EQ(button->totalFrames(), 6);
  // Holds through the stop() in TestButton's constructor.
  EXPECT_FALSE(button->isPlaying());
  auto txt = button->getChildByNameAs<TextField>("txt");
  ASSERT_TRUE(txt);
  txt->setText("Play");
  for (int frame = 1; frame <= 6; ++frame) {
    button->gotoAndStop(frame);
    // Compares the object itself, not just the name: a label rebuilt on some frame would lose the
    // text set by code.
    EXPECT_EQ(button->getChildByName("txt"), txt) << frame;
    EXPECT_EQ(button->getChildIndex(txt), button->numChildren() - 1) << frame;  // above the face
  }
  EXPECT_EQ(txt->text(), "Play");
}

TEST(ClipLibrary, CodeClassIsMadeByCodeAndAsAPlacedChild) {
  ClipLibrary lib;
  lib.registerClass<TestButton>("TestButton");
  ASSERT_TRUE(lib.loadString(SCREEN, "screen.xml").ok());
  EXPECT_EQ(lib.baseOf("PlayButton"), "TestButton");

  // Made directly by code first; the same class is checked below as a child that the library
  // creates while building TestScreen.
  auto direct = lib.createAs<TestButton>("PlayButton");
  ASSERT_TRUE(direct);
  EXPECT_TRUE(direct->labelSeenInConstructor);

  auto screen = lib.createClip("TestScreen");
  ASSERT_TRUE(screen);
  auto play = screen->getChildByName("play_btn");
  auto back = screen->getChildByName("back_btn");
  auto deco = screen->getChildByName("deco");
  // Code asks each child what it is.
  EXPECT_TRUE(std::dynamic_pointer_cast<TestButton>(play));
  EXPECT_TRUE(std::dynamic_pointer_cast<SimpleButton>(back));
  // A null cast is the expected result: Decoration names no base and must not pick up the
  // registered class.
  EXPECT_FALSE(std::dynamic_pointer_cast<TestButton>(deco));
  EXPECT_TRUE(std::dynamic_pointer_cast<MovieClip>(deco));
  EXPECT_EQ(play->x(), 100);
  EXPECT_EQ(play->parent(), screen);
  EXPECT_EQ(deco->colorTransform().color(), 0x33cc99u);
  EXPECT_EQ(deco->blendMode(), BlendMode::Multiply);
  // 0.5 has an exact binary form, so plain equality is enough here.
  EXPECT_EQ(deco->alpha(), 0.5);
  EXPECT_FALSE(deco->mouseEnabled());
}

TEST(ClipLibrary, UnregisteredCodeClassFallsBackToAPlainClip) {
  ClipLibrary lib;
  // Loading succeeds although nothing is registered for the base TestButton; the clip is then
  // built as an ordinary MovieClip.
  ASSERT_TRUE(lib.loadString(SCREEN, "screen.xml").ok());
  auto play = lib.create("PlayButton");
  ASSERT_TRUE(std::dynamic_pointer_cast<MovieClip>(play));
  EXPECT_FALSE(std::dynamic_pointer_cast<TestButton>(play));
  // An unknown class name gives null, so callers can test the pointer.
  EXPECT_EQ(lib.create("NoSuchClip"), nullptr);
}

TEST(ClipLibrary, SimpleButtonTakesThePointerOnItsHitState) {
  ClipLibrary lib;
  ASSERT_TRUE(lib.loadString(SCREEN, "screen.xml").ok());
  auto button = lib.createAs<SimpleButton>("BackButton");
  ASSERT_TRUE(button);
  auto stage = Stage::create();
  stage->addChild(button);
  // Centred on 100,100, the hit square covers 80 to 120 on both axes. The point 118,118 is inside
  // it but about 25.5 from the centre, beyond the largest circle's radius of 22.
  button->setX(100);
  button->setY(100);
  // The corner of the square hit area lies outside the round look.
  EXPECT_EQ(stage->hitTarget(118, 118), button);
  // Moving before pressing brings the button to its over state, which the press then has to keep
  // showing.
  stage->pointerMove(118, 118);
  EXPECT_EQ(button->currentStateObject(), button->overState());
  stage->pointerDown(118, 118);
  // Without a <down> state the button shows its over look while pressed.
  EXPECT_EQ(button->currentStateObject(), button->downState());
  EXPECT_EQ(button->downState(), button->overState());
}

TEST(ClipLibrary, GradientsAreSharedByIdAcrossFiles) {
  auto dir = std::filesystem::temp_directory_path() / "frostpop-library-test";
  std::filesystem::create_directories(dir);
  // The user of the gradient sorts before the file that defines it.
  std::ofstream(dir / "a-user.xml")
      << R"xml(<library><clip class="Glossy"><circle r="10" fill="url(#z-defs-gloss)"/></clip></library>)xml";
  // Each temporary stream closes at the end of its statement, so both files are complete on disk
  // before the folder is loaded.
  std::ofstream(dir / "z-defs.xml") << R"xml(<library><defs>
    <radialGradient id="z-defs-gloss"><stop offset="0" stop-color="#fff"/><stop offset="100%" stop-color="#000" stop-opacity="0"/></radialGradient>
  </defs></library>)xml";
  ClipLibrary lib;
  // The second folder does not exist, and the result must still be ok: an absent folder counts as
  // empty, not as an error.
  auto result = lib.loadFolders({dir, dir / "missing"});
  // Removed before the first assertion, because a failing ASSERT leaves the test at once and would
  // skip the cleanup. The checks below work on what is already in memory.
  std::filesystem::remove_all(dir);
  ASSERT_TRUE(result.ok()) << result.message();
  auto clip = lib.createClip("Glossy");
  auto shape = std::dynamic_pointer_cast<Shape>(clip->getChildAt(0));
  ASSERT_TRUE(shape);
  const auto& fill = shape->graphics().items().at(0).fill;
  ASSERT_TRUE(fill);
  // The fill refers to the very gradient object the library holds under that id, not to an equal
  // copy.
  EXPECT_EQ(fill->paint.gradient, lib.gradient("z-defs-gloss"));
  ASSERT_EQ(fill->paint.gradient->stops.size(), 2u);
  // A percentage is stored as a fraction, so 100% becomes 1.0.
  EXPECT_EQ(fill->paint.gradient->stops[1].offset, 1.0);
  EXPECT_EQ(fill->paint.gradient->stops[1].opacity, 0.0);
}

TEST(ClipLibrary, DrawingElementsBecomeOneShapeBetweenPlaces) {
  ClipLibrary lib;
  ASSERT_TRUE(lib.loadString(R"xml(<library>
    <clip class="Dot"><circle r="1"/></clip>
    <clip class="Layers">
      <rect width="10" height="10" fill="#f00" stroke="#000" stroke-width="2" stroke-linejoin="round"/>
      <g transform="translate(20 0)" opacity="0.5"><ellipse rx="5" ry="3" fill-rule="evenodd"/></g>
      <place class="Dot" name="dot"/>
      <polygon points="0,0 10,0 5,8" fill="none" stroke="blue"/>
    </clip></library>)xml",
                             "layers.xml")
                  .ok());
  auto clip = lib.createClip("Layers");
  // The square and the grouped ellipse merge into one Shape, the placed Dot ends that run, and the
  // polygon starts a second Shape: three children in drawing order.
  ASSERT_EQ(clip->numChildren(), 3);
  auto first = std::dynamic_pointer_cast<Shape>(clip->getChildAt(0));
  ASSERT_TRUE(first);
  const auto& items = first->graphics().items();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].fill->paint.color, 0xff0000u);
  EXPECT_EQ(items[0].stroke->width, 2);
  EXPECT_EQ(items[0].stroke->join, LineJoin::Round);
  // The group leaves no object of its own; its shift and opacity end up on the ellipse's item.
  EXPECT_EQ(items[1].transform, Matrix::translation(20, 0));
  EXPECT_EQ(items[1].opacity, 0.5);
  EXPECT_EQ(items[1].fill->rule, FillRule::EvenOdd);
  EXPECT_EQ(clip->getChildAt(1)->name(), "dot");
  auto last = std::dynamic_pointer_cast<Shape>(clip->getChildAt(2));
  ASSERT_TRUE(last);
  // fill="none" leaves the fill empty, which differs from the square's red fill above.
  EXPECT_FALSE(last->graphics().items()[0].fill);
  EXPECT_EQ(last->graphics().items()[0].stroke->paint.color, 0x0000ffu);
  // Bounds over all three, the stroke of the square included.
  Rect b = clip->getBounds(clip.get());
  // The stroke of width 2 reaches 1 past the square's edge at 0, giving -1. The right edge is the
  // ellipse's: centre 20 plus radius 5 is 25, past the polygon.
  EXPECT_NEAR(b.x, -1, 1e-6);
  EXPECT_NEAR(b.right(), 25, 1e-6);
}
