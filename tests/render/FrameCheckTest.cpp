// The check of frames drawn by their changes against a whole redraw by a fresh renderer: what it
// reports of a wrong frame, what it lets pass, and small scenes of the display runtime (masks,
// button looks, cached and kept subtrees, text, bitmaps, blend modes, clips) drawn frame by frame
// with every frame checked.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "RenderFixtures.hpp"
#include "platform/display/Bitmap.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/SimpleButton.hpp"
#include "platform/display/Stage.hpp"
#include "platform/display/TextField.hpp"
#include "platform/display/render/FrameCheck.hpp"

namespace rt::test {
namespace {

// Draws a stage frame by frame by its changes into one surface, as a host does, and checks every
// frame; the reports are kept instead of logged.
struct Checked {
  // The log callback captures this, so a Checked has to stay where it was built: in a copy the
  // callback would still write to the first object's reports.
  explicit Checked(std::shared_ptr<Stage> s, int width = 120, int height = 120, int every = 1)
      : stage(std::move(s)), surface(width, height), check(every) {
    Renderer::install();
    stage->setScreenSize(width, height);
    check.setLog([this](const std::string& line) { reports.push_back(line); });
  }
  void frame() {
    // Counting before drawing makes the first frame number 1, so with every = 4 the checks fall on
    // frames 4, 8 and so on.
    ++frames;
    renderer.renderStageChanges(*stage, surface);
    if (check.due(frames)) check.check(frames, *stage, nullptr, surface);
  }
  // Sets the bytes (premultiplied B, G, R, A) of a block of the surface, as a wrong frame would
  // leave them.
  void scribble(int x0, int y0, int w, int h, int delta) {
    cairo_surface_t* s = surface.cairoSurface();
    // Cairo asks for a flush before its bytes are touched directly and for mark_dirty afterwards,
    // so that pending drawing lands first and later drawing sees the new bytes.
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x) {
        unsigned char& green = data[y * stride + 4 * x + 1];
        // Goes down instead of up where the sum would pass 255, so the byte does not wrap: with
        // delta 9, 48 becomes 57 and 250 becomes 241. Calls on the same pixel add up while there
        // is room.
        green = static_cast<unsigned char>(green + delta <= 255 ? green + delta : green - delta);
      }
    cairo_surface_mark_dirty(s);
  }

  std::shared_ptr<Stage> stage;
  RenderSurface surface;
  Renderer renderer;
  FrameCheck check;
  std::vector<std::string> reports;
  std::uint64_t frames = 0;
};

// The box covers 10 to 30 in both directions and the circle 72 to 88 across, so a test can damage
// one, or the empty space between them, alone. The names fix the paths expected in reports.
std::shared_ptr<Stage> twoShapes(std::shared_ptr<Shape>& box) {
  auto stage = Stage::create(120, 120);
  box = rectShape(0xd03030, 10, 10, 20, 20);
  box->setName("box");
  stage->addChild(box);
  auto holder = std::make_shared<Sprite>();
  holder->setName("holder");
  holder->addChild(circleShape(0x3050d0, 80, 20, 8));
  stage->addChild(holder);
  return stage;
}

TEST(FrameCheck, AWrongFrameIsReportedWithItsPlaceAndTheObjectsThere) {
  std::shared_ptr<Shape> box;
  Checked run(twoShapes(box));
  run.frame();
  run.frame();
  ASSERT_EQ(run.check.differed(), 0u);
  // Six by four pixels inside the box left wrong, as a frame that forgot a rectangle would.
  run.scribble(14, 12, 6, 4, 9);
  // Called directly, so due() has no say and the frame number is free: 7 is simply carried into
  // the report, though only two frames were drawn.
  auto d = run.check.check(7, *run.stage, nullptr, run.surface);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->frame, 7u);
  EXPECT_EQ(d->pixels, 24);
  // The box's green is 0x30, or 48, and was raised to 57 in each of the 6 * 4 = 24 pixels.
  EXPECT_EQ(d->worst, 9);
  EXPECT_EQ(d->x, 14);
  EXPECT_EQ(d->y, 12);
  EXPECT_EQ(d->extent, (DamageRect{14, 12, 6, 4}));
  // The circle in the holder starts at x = 72, far from the block, so the box alone is named.
  EXPECT_EQ(d->covering, std::vector<std::string>{"stage/box[Shape]"});
  EXPECT_TRUE(d->missing.empty());
  ASSERT_EQ(run.reports.size(), 1u);
  const std::string& line = run.reports[0];
  for (const char* part : {"frame 7 ", "24 pixels", "first at (14, 12)", "stage/box[Shape]"})
    EXPECT_NE(line.find(part), std::string::npos) << part << " in " << line;
  EXPECT_EQ(run.check.differed(), 1u);
  ASSERT_TRUE(run.check.first());
  EXPECT_EQ(run.check.first()->frame, 7u);
}

TEST(FrameCheck, NamesWhatIsDrawnWhereItsFootprintDoesNotReach) {
  std::shared_ptr<Shape> box;
  Checked run(twoShapes(box));
  run.frame();
  // A footprint that no longer tells the truth: the renderer would cull the box there.
  box->footprint().shown = false;
  run.scribble(20, 20, 2, 2, 30);
  auto d = run.check.check(2, *run.stage, nullptr, run.surface);
  ASSERT_TRUE(d);
  // A footprint that says not shown covers nothing, so the box drops out of this list and turns up
  // under missing, because the whole redraw does draw it at the damaged pixels.
  EXPECT_TRUE(d->covering.empty());
  EXPECT_EQ(d->missing, std::vector<std::string>{"stage/box[Shape] (its footprint says not shown)"});
}

TEST(FrameCheck, FourLevelsPerChannelPassFiveDoNot) {
  std::shared_ptr<Shape> box;
  Checked run(twoShapes(box));
  run.frame();
  // The block at (40, 40) lies on empty stage, clear of both shapes.
  run.scribble(40, 40, 3, 3, 4);
  EXPECT_FALSE(run.check.check(2, *run.stage, nullptr, run.surface));
  // Adds to the 4 levels already there: the corner pixel is now off by 5 and the other eight still
  // by 4, so one pixel is counted.
  run.scribble(40, 40, 1, 1, 1);
  auto d = run.check.check(3, *run.stage, nullptr, run.surface);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->pixels, 1);
  EXPECT_EQ(d->worst, 5);
}

TEST(FrameCheck, ChecksEveryNthFrameAndCountsThem) {
  std::shared_ptr<Shape> box;
  Checked run(twoShapes(box), 120, 120, 4);
  for (int i = 0; i < 10; ++i) {
    box->setX(i);
    run.frame();
  }
  EXPECT_EQ(run.check.checked(), 2u);  // frames 4 and 8
  EXPECT_EQ(run.check.differed(), 0u);
  EXPECT_FALSE(FrameCheck(0).on());
  // A negative interval means off, not its absolute value: 6 is a multiple of 3, yet no check is
  // due.
  EXPECT_FALSE(FrameCheck(-3).due(6));
  EXPECT_TRUE(FrameCheck(3).due(6));
  EXPECT_FALSE(FrameCheck(3).due(7));
}

TEST(FrameCheck, TheEnvironmentTurnsItOn) {
  struct Case {
    const char* value;
    int every;
  };
  // Only a positive whole number with nothing after it counts; "3x" is refused outright and not
  // read as 3.
  for (const Case& c : {Case{"1", 1}, Case{"4", 4}, Case{"0", 0}, Case{"", 0}, Case{"four", 0}, Case{"-2", 0},
                        Case{"3x", 0}}) {
    ::setenv("FROSTPOP_CHECK_FRAMES", c.value, 1);
    EXPECT_EQ(FrameCheck::everyFromEnvironment(), c.every) << "'" << c.value << "'";
  }
  ::unsetenv("FROSTPOP_CHECK_FRAMES");
  // An unset variable gives the same answer as an empty one. Leaving it unset also keeps the last
  // value tried from reaching later code in this process.
  EXPECT_EQ(FrameCheck::everyFromEnvironment(), 0);
}

TEST(FrameCheck, TheRendererItChecksKeepsItsRecords) {
  // The fresh renderer only reads the display list: footprints stay as the frames left them.
  std::shared_ptr<Shape> box;
  Checked run(twoShapes(box));
  run.frame();
  // A copy, not a reference, so the comparisons below still hold the values from before the check.
  const Footprint before = box->footprint();
  box->setVisible(false);  // not drawn again yet: its record still says shown
  // The whole redraw finds the box hidden. If it wrote footprints as it went, shown would turn
  // false here and the first expectation below would fail.
  run.check.check(2, *run.stage, nullptr, run.surface);
  EXPECT_TRUE(box->footprint().shown);
  EXPECT_EQ(box->footprint().x0, before.x0);
  EXPECT_EQ(box->footprint().x1, before.x1);
}

// --- scenes of the runtime, every frame checked ---

struct Scene {
  const char* what;
  // Builds the stage and returns what changes at each frame.
  std::function<std::function<void(int)>(Stage&)> build;
};

std::shared_ptr<Sprite> decor(double x, double y) {
  // Still decoration worth keeping as a picture: a few outlined drawings.
  auto d = std::make_shared<Sprite>();
  for (int i = 0; i < 4; ++i) {
    auto s = std::make_shared<Shape>();
    // Each step shifts the colour within 24 bits, with green carrying into red at the end:
    // 0x2f7ce0, 0x4face0, 0x6fdce0, 0x900ce0. The circles stand 9 apart with radius 6, so
    // neighbours overlap and their order shows.
    s->graphics().beginFill(0x2f7ce0 + 0x203000 * i);
    s->graphics().lineStyle(2, 0x16264f);
    s->graphics().drawCircle(x + 9 * i, y + 4 * (i % 2), 6);
    d->addChild(s);
  }
  return d;
}

// A lamp post's outline of a few strokes, one arm reaching out at a slant.
std::shared_ptr<Sprite> snowman() {
  auto figure = std::make_shared<Sprite>();
  auto body = std::make_shared<Shape>();
  auto& g = body->graphics();
  g.beginFill(0xf4f8ff);
  g.lineStyle(2, 0x16264f);
  g.drawCircle(0, -22, 24);
  g.drawCircle(0, -58, 17);
  g.endFill();
  // The fill is ended before this, so the arms are bare strokes. They reach 40 to each side of the
  // figure's origin, well beyond the body's 24.
  g.lineStyle(3, 0x5a3218);
  g.moveTo(22, -34);
  g.lineTo(40, -44);
  g.moveTo(-22, -34);
  g.lineTo(-40, -46);
  figure->addChild(body);
  return figure;
}

std::shared_ptr<Gradient> skyGradient() {
  auto sky = std::make_shared<Gradient>();
  sky->type = Gradient::Type::Linear;
  sky->x1 = 0, sky->y1 = 0, sky->x2 = 0, sky->y2 = 1;
  sky->stops = {{0, 0x1b2a44, 1}, {1, 0xc07050, 1}};
  return sky;
}

const Scene SCENES[] = {
    {"moving shapes over kept decoration",
     [](Stage& stage) {
       auto sky = std::make_shared<Shape>();
       sky->graphics().beginGradientFill(skyGradient());
       sky->graphics().drawRect(0, 0, 120, 120);
       stage.addChild(sky);
       stage.addChild(decor(20, 60));
       auto ball = circleShape(0xe8412c, 10, 10, 7);
       auto faded = rectShape(0x3fb34f, 60, 20, 16, 16);
       stage.addChild(ball);
       stage.addChild(faded);
       // The square is drawn at (60, 20) from its shape's origin, so the rotation swings it along
       // an arc. Alpha falls to 0.34 at step 11 and never reaches zero. The ball's centre ends at
       // (46.3, 55.1), where it overlaps the still decoration beneath.
       return std::function<void(int)>([ball, faded](int i) {
         ball->setX(i * 3.3);
         ball->setY(i * 4.1);
         faded->setAlpha(1 - i * 0.06);
         faded->setRotation(i * 7);
       });
     }},
    {"kept decoration inside kept decoration, cut by the output's edge",
     [](Stage& stage) {
       auto road = std::make_shared<Sprite>();
       road->addChild(decor(10, 100));
       // At scale 0.6 an arm reaches 24 to the right, so each figure crosses the stage's edge at x
       // = 120: the one at 96.2 barely, to 120.2 before its stroke width, the one at 112.4 as far
       // as 136.4.
       for (double x : {100.6, 112.4, 96.2}) {
         auto figure = snowman();
         figure->setX(x);
         figure->setY(40.3 + x / 3);
         figure->setScale(0.6);
         road->addChild(figure);
       }
       stage.addChild(road);
       auto flake = circleShape(0xffffff, 30, 10, 3);
       stage.addChild(flake);
       // The flake falls from y = 10 to 39.7 at x = 30 and touches neither the figures nor the
       // road's decoration, so everything under road stays unchanged throughout.
       return std::function<void(int)>([flake](int i) { flake->setY(i * 2.7); });
     }},
    {"a mask that moves and a masked panel",
     [](Stage& stage) {
       auto panel = std::make_shared<Sprite>();
       panel->addChild(rectShape(0xe0c020, 20, 20, 80, 60));
       panel->addChild(decor(30, 50));
       auto holder = std::make_shared<Sprite>();
       auto mask = circleShape(0xffffff, 50, 50, 20);
       holder->addChild(mask);
       stage.addChild(holder);
       stage.addChild(panel);
       panel->setMask(mask);
       // The mask hangs in holder, outside the panel it cuts. Its own moves, and at step 6 its
       // parent's, therefore change what the panel shows while nothing in the panel itself is
       // altered.
       return std::function<void(int)>([mask, holder, panel](int i) {
         mask->setX(i * 2.5);
         if (i == 6) holder->setY(9);
         if (i == 9) panel->setMask(nullptr);
       });
     }},
    {"a button switching its looks",
     [](Stage& stage) {
       auto up = decor(20, 20);
       auto over = rectShape(0x3fb34f, 10, 10, 50, 30);
       // The rectangle over is passed twice, as the second and the fourth part, so one object
       // fills two roles in the button.
       auto button = std::make_shared<SimpleButton>(up, over, rectShape(0xe8412c, 12, 12, 46, 26), over);
       stage.addChild(button);
       // A borrowed pointer: the test declares its stage before the step function, so the stage
       // outlives it.
       Stage* on = &stage;
       return std::function<void(int)>([on, button](int i) {
         // Inside on steps 0, 1, 4, 5, 8 and 9. The press comes at step 5; at step 6 the pointer
         // first moves out to (100, 100) while still pressed, then is released back at (30, 20).
         const bool inside = i % 4 < 2;
         on->pointerMove(inside ? 30 : 100, inside ? 20 : 100);
         if (i == 5) on->pointerDown(30, 20);
         if (i == 6) on->pointerUp(30, 20);
         button->setX(i % 3);
       });
     }},
    {"cache-as-bitmap subtree moved, turned and redrawn",
     [](Stage& stage) {
       auto cached = decor(0, 0);
       cached->setCacheAsBitmap(true);
       cached->setX(30.4);
       cached->setY(50.7);
       stage.addChild(cached);
       return std::function<void(int)>([cached](int i) {
         cached->setX(30.4 + i * 1.37);
         if (i == 4) cached->setRotation(20);
         // The cast relies on decor() adding nothing but Shapes. The new circle reaches down to y
         // = 15 with its outline, where the subtree used to end at 11, so a kept picture of the
         // old size would cut it off.
         if (i == 7) std::static_pointer_cast<Shape>(cached->getChildAt(1))->graphics().drawCircle(5, 5, 9);
       });
     }},
    {"text edited and moved",
     [](Stage& stage) {
       auto text = std::make_shared<TextField>(60, 20);
       text->setText("Snow");
       text->setX(10);
       text->setY(30);
       stage.addChild(decor(20, 36));
       stage.addChild(text);
       return std::function<void(int)>([text](int i) {
         // The longer text on odd steps leaves pixels that the next even step has to clear, at a
         // place that has also moved by 1.5.
         text->setText(i % 2 ? "Snowfall over the hills" : "Snow");
         text->setY(30 + i * 1.5);
       });
     }},
    {"bitmaps rewritten and moved by fractions",
     [](Stage& stage) {
       auto pixels = std::make_shared<BitmapData>(12, 12, true, 0);
       // Fills 8 by 8 pixels and leaves a clear margin of 2 on every side.
       for (int y = 2; y < 10; ++y)
         for (int x = 2; x < 10; ++x) pixels->setPixel32(x, y, 0xff30a030);
       auto bitmap = std::make_shared<Bitmap>(pixels, PixelSnapping::Never, true);
       stage.addChild(decor(40, 40));
       stage.addChild(bitmap);
       return std::function<void(int)>([bitmap, pixels](int i) {
         bitmap->setX(30 + i * 2.37);
         bitmap->setY(40 + i * 0.61);
         bitmap->setScale(0.99);
         // Turns one pixel of the row red per step, columns 2 to 9. From step 8 on it starts over
         // at column 2 and writes the colour already there.
         pixels->setPixel32(2 + i % 8, 5, 0xffe8412c);
       });
     }},
    {"a blend mode over still decoration, children added, removed and reordered",
     [](Stage& stage) {
       stage.addChild(decor(20, 20));
       auto shade = rectShape(0x8080ff, 10, 10, 40, 40);
       shade->setBlendMode(BlendMode::Multiply);
       stage.addChild(shade);
       auto group = std::make_shared<Sprite>();
       stage.addChild(group);
       Stage* on = &stage;
       return std::function<void(int)>([on, shade, group](int i) {
         shade->setX(i * 3);
         // Circles arrive at steps 0, 3, 6 and 9. Step 8 removes the one from step 0, so the
         // remaining children move down an index.
         if (i % 3 == 0) group->addChild(circleShape(0xe8412c, 60 + i * 3, 70, 5));
         if (i == 8) group->removeChildAt(0);
         // From here the blended square lies beneath the decoration it was multiplied over until
         // now.
         if (i == 9) on->setChildIndex(shade, 0);
       });
     }},
};

struct SceneAtSize {
  // Points into SCENES, which lives as long as the program.
  const Scene* scene;
  int width, height;
};

class RuntimeScene : public ::testing::TestWithParam<SceneAtSize> {};

TEST_P(RuntimeScene, EveryFrameDrawnByItsChangesIsTheWholeRedraw) {
  auto stage = Stage::create(120, 120);
  Checked run(stage, GetParam().width, GetParam().height);
  auto step = GetParam().scene->build(*stage);
  for (int i = 0; i < 12; ++i) {
    // The change comes before the drawing, so step 0 is already part of the first frame, and each
    // later frame has one step's changes to draw.
    step(i);
    run.frame();
  }
  EXPECT_EQ(run.check.checked(), 12u);
  EXPECT_EQ(run.check.differed(), 0u) << (run.reports.empty() ? "" : run.reports.front());
}

std::vector<SceneAtSize> scenesAtSizes() {
  std::vector<SceneAtSize> all;
  // The second size stretches the 120 by 120 stage unevenly, by about 1.31 across and 0.84 down,
  // so whole stage coordinates land between pixels.
  for (const Scene& s : SCENES)
    for (auto [w, h] : {std::pair{120, 120}, std::pair{157, 101}}) all.push_back({&s, w, h});
  return all;
}

INSTANTIATE_TEST_SUITE_P(Scenes, RuntimeScene, ::testing::ValuesIn(scenesAtSizes()), [](const auto& info) {
  std::string name = info.param.scene->what;
  // GoogleTest wants names of letters, digits and underscores, each used once, so the scenes'
  // texts must still differ after this. The cast is needed because isalnum is undefined for
  // negative char values.
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name + "_" + std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
});

}  // namespace
}  // namespace rt::test
