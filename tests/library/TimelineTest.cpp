/*
 * Checks how MovieClip timelines play, tween and keep their children, using small clips defined in
 * an XML string, plus one clip loaded from the asset folders. A clip made by the library already
 * shows frame 1; it then moves by goto calls, by its frame property or, once on the stage, by
 * advancing the stage. Most of the cases turn on identity and ownership: which child object
 * survives a keyframe, and which of its properties the timeline may still write after code has
 * touched it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "common/GameAssets.hpp"
#include "platform/display/Stage.hpp"
#include "platform/display/TextField.hpp"
#include "platform/library/ClipLibrary.hpp"

using namespace rt;

namespace {

// The tests depend on these frame numbers. The last keyframe sets a clip's length, so the empty
// key at frame 3 is what makes Spinner three frames long, and Slide has 20. The name "face" is
// used for two classes in Slide on purpose, to show that a name alone does not keep an instance.
const char* CLIPS = R"xml(<library>
  <clip class="Face"><rect x="-10" y="-10" width="20" height="20"/></clip>
  <clip class="Other"><circle r="3"/></clip>

  <!-- Frames 1-11: the face slides from x 0 to 100 (linear), tinted from none to full red. -->
  <clip class="Slide">
    <label frame="1" name="start"/>
    <label frame="11" name="end"/>
    <stop frame="15"/>
    <layer>
      <key frame="1" tween="motion">
        <place class="Face" name="face" x="0" scale="1" rotation="170"/>
      </key>
      <key frame="11" tween="motion" ease="quadOut">
        <place class="Face" name="face" x="100" scale="3" alpha="0.5" rotation="-170" tint="#ff0000"/>
      </key>
      <key frame="15">
        <place class="Face" name="face" x="200" scale="3"/>
      </key>
      <key frame="18"/>
      <key frame="20"><place class="Other" name="face"/></key>
    </layer>
    <layer>
      <key frame="1"><text name="txt" width="50" height="20">0</text></key>
    </layer>
  </clip>

  <!-- Loops: no stop script. -->
  <clip class="Spinner">
    <layer><key frame="1"><place class="Face" name="a"/></key><key frame="3"/></layer>
  </clip>

  <!-- Static wording that changes from keyframe to keyframe. -->
  <clip class="Wording">
    <stop frame="1"/>
    <layer>
      <key frame="1"><text width="80" height="20">first</text><text width="80" height="20">first</text></key>
      <key frame="2"><text width="80" height="20">second</text><text width="80" height="20">second</text></key>
    </layer>
  </clip>

  <clip class="Holder">
    <place class="Slide" name="inner" frame="11" stopped="true"/>
    <place class="Spinner" name="spin" frame="2"/>
  </clip>
</library>)xml";

struct Fixture {
  ClipLibrary lib;
  std::shared_ptr<Stage> stage = Stage::create();
  // EXPECT is used because the fatal ASSERT macros cannot be used in a constructor; after a failed
  // load the test body still runs.
  Fixture() {
    auto r = lib.loadString(CLIPS, "timeline.xml");
    EXPECT_TRUE(r.ok()) << r.message();
  }
  // Puts the new clip on the stage, which it needs in order to advance with frames(); tests that
  // only jump between frames use lib.createClip directly.
  std::shared_ptr<MovieClip> placed(const char* cls) {
    auto clip = lib.createClip(cls);
    stage->addChild(clip);
    return clip;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) stage->advanceFrame();
  }
};

}  // namespace

TEST(Timeline, PlaysOneFramePerEnterFrameAndStopsOnItsStopScript) {
  Fixture f;
  auto clip = f.placed("Slide");
  EXPECT_EQ(clip->totalFrames(), 20);
  EXPECT_EQ(clip->currentFrame(), 1);
  EXPECT_TRUE(clip->isPlaying());
  f.frames(9);
  EXPECT_EQ(clip->currentFrame(), 10);
  // Five of these ten steps reach the stop at frame 15; the other five must leave the clip there.
  f.frames(10);
  EXPECT_EQ(clip->currentFrame(), 15);
  EXPECT_FALSE(clip->isPlaying());
  clip->play();
  f.frames(5);
  EXPECT_EQ(clip->currentFrame(), 20);
  f.frames(1);  // loops to the start
  EXPECT_EQ(clip->currentFrame(), 1);
}

TEST(Timeline, OffStageClipsDoNotAdvance) {
  Fixture f;
  // Spinner has no stop script, so being off the stage is the one thing that can hold it on frame
  // 1.
  auto clip = f.lib.createClip("Spinner");
  f.frames(2);
  EXPECT_EQ(clip->currentFrame(), 1);
}

TEST(Timeline, MotionTweenHalfWay) {
  Fixture f;
  auto clip = f.lib.createClip("Slide");
  clip->gotoAndStop(6);  // half-way from frame 1 to 11
  auto face = clip->getChildByName("face");
  ASSERT_TRUE(face);
  EXPECT_NEAR(face->x(), 50, 1e-9);
  EXPECT_NEAR(face->scaleX(), 2, 1e-9);
  EXPECT_NEAR(face->alpha(), 0.75, 1e-9);
  // From 170 to -170 the short way is 20 degrees, so half-way is 180; plain interpolation of the
  // two numbers would give 0. The sign is dropped because 180 and -180 are the same angle.
  EXPECT_NEAR(std::fabs(face->rotation()), 180, 1e-9);  // the short way round, through 180
  // A full tint has offset 255 and multiplier 0, and no tint has 0 and 1, so half-way gives 127.5
  // and 0.5.
  EXPECT_NEAR(face->colorTransform().redOffset, 127.5, 1e-9);
  EXPECT_NEAR(face->colorTransform().redMultiplier, 0.5, 1e-9);
  // quadOut from frame 11 to 15: at t = 0.5 the progress is 0.75.
  clip->gotoAndStop(13);
  // Frame 13 is (13 - 11) / (15 - 11) = 0.5 of the way, eased to 1 - 0.5 * 0.5 = 0.75, so x is 100
  // + 0.75 * 100.
  EXPECT_NEAR(face->x(), 175, 1e-9);
}

TEST(Timeline, InstancesPersistAcrossKeyframesWhileClassAndNameStay) {
  Fixture f;
  auto clip = f.placed("Slide");
  auto face = clip->getChildByName("face");
  auto txt = std::dynamic_pointer_cast<TextField>(clip->getChildByName("txt"));
  ASSERT_TRUE(txt);
  txt->setText("+5");
  // These jumps cross the keyframes at 11 and 15, which place the same class under the same name,
  // so the pointer itself must stay equal and not merely the look of the child.
  for (int frame : {5, 11, 14, 15, 17}) {
    clip->gotoAndStop(frame);
    EXPECT_EQ(clip->getChildByName("face"), face) << frame;
  }
  clip->gotoAndStop(18);  // empty keyframe
  EXPECT_EQ(clip->getChildByName("face"), nullptr);
  clip->gotoAndStop(20);  // another class under the same name is another object
  auto other = std::dynamic_pointer_cast<MovieClip>(clip->getChildByName("face"));
  ASSERT_TRUE(other);
  EXPECT_EQ(other->className(), "Other");
  // The text on its long keyframe kept what code wrote through all of it.
  EXPECT_EQ(clip->getChildByName("txt"), txt);
  EXPECT_EQ(txt->text(), "+5");
  // Layers draw in order: the text's layer above the face's.
  EXPECT_LT(clip->getChildIndex(other), clip->getChildIndex(txt));
}

TEST(Timeline, UnnamedTextsShowTheWordingOfTheirOwnKeyframe) {
  Fixture f;
  auto clip = f.placed("Wording");
  // The clip starts on frame 1, so this order changes the wording forwards, backwards and forwards
  // again. The count of two shows that texts of the keyframe just left do not pile up, though no
  // name tells them apart.
  for (int frame : {2, 1, 2}) {
    clip->gotoAndStop(frame);
    ASSERT_EQ(clip->numChildren(), 2) << frame;
    for (int i = 0; i < 2; ++i)
      EXPECT_EQ(std::dynamic_pointer_cast<TextField>(clip->getChildAt(i))->text(),
                frame == 1 ? "first" : "second")
          << frame;
  }
}

TEST(Timeline, TextInsideATweenedChildKeepsWhatCodeWrote) {
  ClipLibrary lib;
  auto stage = Stage::create();
  // Unlike the other tests, this one needs real assets: SampleCard with a "face" clip that holds a
  // "value_txt" text.
  ASSERT_TRUE(lib.loadFolders(gameassets::folders("clips")).ok());
  auto card = lib.createClip("SampleCard");
  ASSERT_TRUE(card) << "no SampleCard in the clips folders under the asset folders:"
                    << gameassets::searched();
  stage->addChild(card);
  auto face = std::dynamic_pointer_cast<MovieClip>(card->getChildByName("face"));
  ASSERT_TRUE(face);
  auto value = std::dynamic_pointer_cast<TextField>(face->getChildByName("value_txt"));
  ASSERT_TRUE(value);
  value->setText("+3");
  // A tween engine steps the card's frame.
  for (int frame = 1; frame <= 20; ++frame) {
    card->setTweenProperty("frame", frame);
    // Comparing pointers on each step catches a child that is rebuilt, which would lose the text
    // written above.
    ASSERT_EQ(card->getChildByName("face"), face);
    ASSERT_EQ(face->getChildByName("value_txt"), value);
  }
  EXPECT_EQ(value->text(), "+3");
  EXPECT_FALSE(card->isPlaying());
}

TEST(Timeline, WhatCodeSetsOnAChildTheTimelineLeavesAlone) {
  Fixture f;
  auto clip = f.lib.createClip("Slide");
  auto face = clip->getChildByName("face");
  // Ownership passes to code property by property: the tween would put x at 50 on frame 6, but it
  // stays at -40, while alpha still follows the tween.
  face->setX(-40);
  face->setVisible(false);
  clip->gotoAndStop(6);
  EXPECT_EQ(face->x(), -40);
  EXPECT_FALSE(face->visible());
  EXPECT_NEAR(face->alpha(), 0.75, 1e-9);  // alpha was not touched by code: still tweened
}

TEST(Timeline, GotoByNumberAndLabel) {
  Fixture f;
  auto clip = f.lib.createClip("Slide");
  EXPECT_TRUE(clip->gotoAndStop("end"));
  EXPECT_EQ(clip->currentFrame(), 11);
  EXPECT_EQ(clip->currentFrameLabel(), "end");
  clip->gotoAndStop(13);
  // currentLabel gives the latest label at or before the frame, here the one on frame 11;
  // currentFrameLabel is empty unless the label sits on this very frame.
  EXPECT_EQ(clip->currentLabel(), "end");
  EXPECT_EQ(clip->currentFrameLabel(), "");
  // An unknown label returns false and leaves the clip where it was.
  EXPECT_FALSE(clip->gotoAndStop("nowhere"));
  EXPECT_EQ(clip->currentFrame(), 13);
  clip->gotoAndStop(0);  // frame 0 shows the first
  EXPECT_EQ(clip->currentFrame(), 1);
  // A frame past the end is clamped to the last one.
  clip->gotoAndStop(99);
  EXPECT_EQ(clip->currentFrame(), 20);
  EXPECT_TRUE(clip->gotoAndPlay("start"));
  EXPECT_TRUE(clip->isPlaying());
  EXPECT_EQ(*clip->frameOfLabel("end"), 11);
  clip->gotoAndPlay(15);  // the stop script of frame 15 runs
  EXPECT_FALSE(clip->isPlaying());
}

TEST(Timeline, TweenOfTheFramePropertyRoundsAndStops) {
  Fixture f;
  auto clip = f.placed("Slide");
  // A tween engine passes fractional values; 4.5 rounds up to 5, and reading the property back
  // gives the whole frame shown, not the value that was set.
  clip->setTweenProperty("frame", 4.5);
  EXPECT_EQ(clip->currentFrame(), 5);
  EXPECT_FALSE(clip->isPlaying());
  EXPECT_EQ(*clip->getTweenProperty("frame"), 5);
}

TEST(Timeline, PlacedClipsStartOnTheirFrame) {
  Fixture f;
  auto holder = f.placed("Holder");
  auto inner = std::dynamic_pointer_cast<MovieClip>(holder->getChildByName("inner"));
  auto spin = std::dynamic_pointer_cast<MovieClip>(holder->getChildByName("spin"));
  ASSERT_TRUE(inner && spin);
  // The frame and stopped attributes take effect on placement, before the stage has advanced at
  // all.
  EXPECT_EQ(inner->currentFrame(), 11);
  EXPECT_FALSE(inner->isPlaying());
  EXPECT_EQ(spin->currentFrame(), 2);
  EXPECT_TRUE(spin->isPlaying());
  // Spinner goes from 2 to 3 and wraps to 1, so being placed on frame 2 changes where it starts
  // and not how it loops.
  f.frames(2);
  EXPECT_EQ(spin->currentFrame(), 1);
  EXPECT_EQ(inner->currentFrame(), 11);
}

TEST(Timeline, CodeFrameScriptsRunOnEnteringTheirFrame) {
  Fixture f;
  auto clip = f.placed("Spinner");
  int runs = 0;
  // Added while the clip shows frame 1, so each run counted comes from a later entry into frame 2,
  // including the one after the loop.
  clip->addFrameScript(2, [&] { ++runs; });
  f.frames(4);  // 2, 3, 1, 2
  EXPECT_EQ(runs, 2);
}

TEST(Timeline, RemovedTimelineChildIsNotPutBackWhileItsKeyframeLasts) {
  Fixture f;
  auto clip = f.lib.createClip("Slide");
  auto face = clip->getChildByName("face");
  clip->removeChild(face);
  // Frame 5 still belongs to the keyframe of frame 1, so moving there must not place the face
  // again.
  clip->gotoAndStop(5);
  EXPECT_EQ(clip->getChildByName("face"), nullptr);
  EXPECT_EQ(face->parent(), nullptr);
}
