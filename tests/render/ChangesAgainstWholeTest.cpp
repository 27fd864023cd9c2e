// Small display trees drawn frame by frame by their changes into one kept surface: after every
// single change the surface must show what a fresh renderer draws of the whole stage (within 4 per
// channel). Each scene sets up a tree whose pixels depend on something a frame drawn by its
// changes could miss: a mask placed by a link above it, a mask whose owner is gone, one look shown
// by two buttons, a stroke's miter tip, text past its box.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "RenderFixtures.hpp"
#include "platform/display/SimpleButton.hpp"
#include "platform/display/Stage.hpp"
#include "platform/display/TextField.hpp"

namespace rt::test {
namespace {

constexpr int SIZE = 160;

// A stage drawn 1:1, with a small square that a step may move to make a frame change something
// elsewhere (frames in which nothing changed do not count towards keeping pictures).
struct World {
  std::shared_ptr<Stage> stage = Stage::create(SIZE, SIZE);
  std::shared_ptr<Shape> ticker = rectShape(0x808080, 150, 150, 6, 6);
  std::vector<std::shared_ptr<DisplayObject>> held;  // what a scene keeps alive between steps
  World() {
    Renderer::install();
    stage->setScreenSize(SIZE, SIZE);
    stage->addChild(ticker);
  }
  // Moves the ticker, so that the frame changes something far from the scene.
  void tick() { ticker->setY(ticker->y() == 0 ? -2 : 0); }
};

struct Scene {
  const char* what;
  std::function<void(World&)> build;
  // Each step is one change, drawn as one frame and compared.
  std::vector<std::function<void(World&)>> steps;
};

// Where the kept surface and a whole drawing differ by more than 4 in a channel: how many pixels
// and the first of them.
::testing::AssertionResult sameAsWhole(const RenderSurface& kept, const Stage& stage) {
  RenderSurface whole(kept.width(), kept.height());
  Renderer fresh;
  fresh.renderStageChanges(stage, whole);
  int off = 0;
  std::ostringstream first;
  for (int y = 0; y < kept.height(); ++y)
    for (int x = 0; x < kept.width(); ++x) {
      const std::uint32_t a = kept.pixel(x, y), b = whole.pixel(x, y);
      int most = 0;
      for (int shift : {24, 16, 8, 0})
        most = std::max(most, std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)));
      if (most <= 4) continue;
      if (off++ == 0)
        first << "(" << x << ", " << y << "): 0x" << std::hex << a << " drawn by changes, 0x" << b
              << " whole";
    }
  if (off == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << off << " pixels differ, first " << first.str();
}

class ChangesAgainstWhole : public ::testing::TestWithParam<Scene> {};

TEST_P(ChangesAgainstWhole, EveryFrameShowsWhatAWholeDrawingShows) {
  const Scene& scene = GetParam();
  World world;
  scene.build(world);
  RenderSurface kept(SIZE, SIZE);
  Renderer renderer;
  renderer.renderStageChanges(*world.stage, kept);
  ASSERT_TRUE(sameAsWhole(kept, *world.stage)) << "the first frame";
  for (std::size_t i = 0; i < scene.steps.size(); ++i) {
    scene.steps[i](world);
    renderer.renderStageChanges(*world.stage, kept);
    ASSERT_TRUE(sameAsWhole(kept, *world.stage)) << "after step " << i + 1;
  }
}

// A few frames in which only the ticker moves: long enough for still subtrees to be kept.
std::vector<std::function<void(World&)>> idle(int frames) {
  return std::vector<std::function<void(World&)>>(static_cast<std::size_t>(frames),
                                                  [](World& w) { w.tick(); });
}

std::vector<std::function<void(World&)>> then(std::vector<std::function<void(World&)>> a,
                                              const std::vector<std::function<void(World&)>>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A masked panel on the stage whose mask lives three links down: outer (moved by 30) > holder
// (moved by 10) > link (moved by 5) > mask.
void maskUnderLinks(World& w) {
  auto outer = std::make_shared<Sprite>();
  outer->setX(30);
  auto holder = std::make_shared<Sprite>();
  holder->setX(10);
  auto link = std::make_shared<Sprite>();
  link->setX(5);
  auto mask = rectShape(0xffffff, 20, 20, 40, 40);
  link->addChild(mask);
  holder->addChild(link);
  outer->addChild(holder);
  w.stage->addChild(outer);
  auto panel = std::make_shared<Sprite>();
  panel->addChild(rectShape(0xe0c020, 0, 0, 140, 140));
  panel->setMask(mask);
  w.stage->addChild(panel);
  w.held = {holder, link, mask, panel, outer};
}

// A shape of three strokes closed where it started (M A L B L C L A Z), with miter joins: the
// apex at A is 60 degrees, so its tip reaches twice the half width beyond the corner.
std::shared_ptr<Shape> closedTriangle() {
  auto s = std::make_shared<Shape>();
  ShapeItem item;
  StrokeStyle stroke;
  stroke.paint.color = 0x2040c0;
  stroke.width = 8;
  stroke.join = LineJoin::Miter;
  item.stroke = stroke;
  // A at the top, B and C below: the sides from A are 60 degrees apart.
  item.path.moveTo(60, 30);
  item.path.lineTo(60 + 40 * 0.5, 30 + 40 * 0.8660254037844386);
  item.path.lineTo(60 - 40 * 0.5, 30 + 40 * 0.8660254037844386);
  item.path.lineTo(60, 30);
  item.path.close();
  s->graphics().addItem(item);
  return s;
}

// A look of two drawings, shown by two buttons side by side.
void twoButtonsOneLook(World& w) {
  auto look = std::make_shared<Sprite>();
  look->addChild(rectShape(0x30a0d0, 0, 0, 40, 20));
  look->addChild(circleShape(0xd03060, 20, 10, 6));
  auto left = std::make_shared<SimpleButton>(look, nullptr, nullptr, nullptr);
  left->setX(10);
  left->setY(40);
  auto right = std::make_shared<SimpleButton>(look, nullptr, nullptr, nullptr);
  right->setX(100);
  right->setY(40);
  w.stage->addChild(left);
  w.stage->addChild(right);
  // Something that moves over the left button.
  auto cover = rectShape(0x202020, 0, 0, 10, 10);
  cover->setName("cover");
  cover->setX(20);
  cover->setY(45);
  w.stage->addChild(cover);
  w.held = {look, left, right, cover};
}

// A text whose one line runs far past its narrow box, in a holder of its own.
void textPastItsBox(World& w) {
  auto holder = std::make_shared<Sprite>();
  auto text = std::make_shared<TextField>(20, 20);
  text->setText("Wider than its box");
  text->setTextColor(0xf0f0f0);
  text->setX(10);
  text->setY(60);
  holder->addChild(text);
  w.stage->addChild(holder);
  w.held = {holder, text};
}

DisplayObject& held(World& w, std::size_t i) { return *w.held.at(i); }

INSTANTIATE_TEST_SUITE_P(
    Scenes, ChangesAgainstWhole,
    ::testing::Values(
        // The mask's link is taken off the holder: the mask now stands 40 px further left.
        Scene{"mask moved by cutting its parent off", maskUnderLinks, {[](World& w) {
                static_cast<Sprite&>(held(w, 0)).removeChild(w.held[1]);
              }}},
        // The holder is taken out of the outer sprite: the mask's placement loses its 30 px.
        Scene{"mask moved by cutting its grandparent off", maskUnderLinks, {[](World& w) {
                static_cast<Sprite&>(held(w, 4)).removeChild(w.held[0]);
              }}},
        // The holder is put back further right: cut and joined again in one frame.
        Scene{"mask moved by moving its link elsewhere", maskUnderLinks, {[](World& w) {
                auto other = std::make_shared<Sprite>();
                other->setX(60);
                w.stage->addChild(other);
                other->addChild(w.held[1]);
                w.held.push_back(other);
              }}},
        // The masked panel is taken off and destroyed: its mask, still on the stage, shows.
        Scene{"masked object destroyed while its mask stays",
              [](World& w) {
                auto mask = rectShape(0x40c040, 20, 20, 40, 40);
                w.stage->addChild(mask);
                auto panel = std::make_shared<Sprite>();
                panel->addChild(rectShape(0xe0c020, 0, 0, 140, 140));
                panel->setMask(mask);
                w.stage->addChild(panel);
                w.held = {mask, panel};
              },
              then({[](World& w) {
                     w.stage->removeChild(w.held[1]);
                     w.held.pop_back();  // the last share of the panel
                   }},
                   idle(2))},
        // A change over the left button redraws its rectangle: the shared look shows there too.
        Scene{"one look shown by two buttons",
              twoButtonsOneLook,
              {[](World& w) { held(w, 3).setX(30); }, [](World& w) { held(w, 3).setY(70); },
               [](World& w) { held(w, 1).setY(42); }, [](World& w) { held(w, 3).setX(110); }}},
        // A drawing inside a button's look is cut by a mask on the stage, which moves.
        Scene{"mask of a drawing inside a button look moved",
              [](World& w) {
                auto mask = rectShape(0xffffff, 0, 0, 30, 30);
                mask->setX(20);
                mask->setY(40);
                w.stage->addChild(mask);
                auto look = std::make_shared<Sprite>();
                auto panel = std::make_shared<Sprite>();
                panel->addChild(rectShape(0x30a0d0, 0, 0, 60, 40));
                panel->setMask(mask);
                look->addChild(panel);
                auto button = std::make_shared<SimpleButton>(look, nullptr, nullptr, nullptr);
                button->setX(10);
                button->setY(30);
                w.stage->addChild(button);
                w.held = {mask, look, panel, button};
              },
              {[](World& w) { held(w, 0).setX(40); }, [](World& w) { held(w, 0).setY(20); },
               [](World& w) { held(w, 2).setX(5); }}},
        // The triangle moves away: its miter tip above A goes with it.
        Scene{"miter tip at the start of a closed path",
              [](World& w) {
                auto s = closedTriangle();
                w.stage->addChild(s);
                w.held = {s};
              },
              {[](World& w) { held(w, 0).setX(50); }, [](World& w) { held(w, 0).setY(40); }}},
        // Kept as a picture while it stands still, the whole line shows; then it moves.
        Scene{"text past its box in a kept picture", textPastItsBox,
              then(idle(4), {[](World& w) { held(w, 0).setY(20); }, [](World& w) { w.tick(); },
                             [](World& w) { w.tick(); }, [](World& w) { w.tick(); }})},
        // The same text faded inside a group.
        Scene{"text past its box in a faded holder",
              [](World& w) {
                textPastItsBox(w);
                auto more = std::make_shared<TextField>(20, 20);
                more->setText("Also wider");
                more->setTextColor(0xf0f0f0);
                more->setY(90);
                static_cast<Sprite&>(held(w, 0)).addChild(more);
                held(w, 0).setAlpha(0.6);
              },
              then(idle(4), {[](World& w) { held(w, 0).setX(20); }})}),
    [](const auto& info) {
      std::string name = info.param.what;
      std::replace(name.begin(), name.end(), ' ', '_');
      return name;
    });

}  // namespace
}  // namespace rt::test
