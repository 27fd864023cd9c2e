// The stage's exact fit onto the output, and text in Latin and Chinese.
#include <cmath>
#include <limits>

#include "platform/display/Stage.hpp"
#include "platform/display/TextField.hpp"
#include "platform/display/render/TextPainter.hpp"
#include "render/RenderFixtures.hpp"

namespace rt {
namespace {

using test::colorNear;

TEST(StageRender, ExactFitStretchesTheDesignStageToTheOutputInEachDirection) {
  auto stage = Stage::create();
  stage->addChild(test::rectShape(0x0000ff, 0, 0, 292, 853));    // left half
  stage->addChild(test::rectShape(0xff0000, 0, 0, 584, 426.5));  // top half, above it
  RenderSurface out(480, 800);
  Renderer renderer;
  renderer.renderStage(*stage, out, 0xff000000);
  // 480 / 584 across, 800 / 853 down: the halves end at x = 240 and y = 400.
  EXPECT_TRUE(colorNear(out.pixel(470, 398), 0xffff0000));
  // Samples sit 2 pixels to either side of each edge, out of reach of its smoothing. Column 470
  // and row 790 each cross only one of the two rectangles, so the far side shows plain background.
  EXPECT_TRUE(colorNear(out.pixel(470, 402), 0xff000000));
  EXPECT_TRUE(colorNear(out.pixel(238, 790), 0xff0000ff));
  EXPECT_TRUE(colorNear(out.pixel(242, 790), 0xff000000));
}

TEST(StageRender, AStageCircleBecomesAnEllipseUnderExactFit) {
  auto stage = Stage::create();
  stage->addChild(test::circleShape(0xffffff, 292, 426.5, 100));
  RenderSurface out(292, 853);  // half as wide: the circle is squeezed sideways
  Renderer renderer;
  renderer.renderStage(*stage, out, 0xff000000);
  // Across, the radius shrinks to 50; down, it stays 100. A point 95 above the centre is therefore
  // still inside, which a circle shrunk evenly to 50 would miss, while 48 to the side is inside
  // and 55 outside.
  EXPECT_GT(test::alphaOf(out.pixel(146, 426 - 95)), 0);
  EXPECT_TRUE(colorNear(out.pixel(146 + 48, 426), 0xffffffff));
  EXPECT_TRUE(colorNear(out.pixel(146 + 55, 426), 0xff000000));
}

int inkPixels(const RenderSurface& s) {
  int n = 0;
  // Counts pixels more than half opaque, so the faint rims of smoothed glyphs are left out.
  for (int y = 0; y < s.height(); ++y)
    for (int x = 0; x < s.width(); ++x) n += test::alphaOf(s.pixel(x, y)) > 128;
  return n;
}

TEST(TextRender, ChineseTextFindsItsGlyphsAndDrawsThem) {
  Renderer::install();
  TextFormat format;
  format.font = "DejaVu Sans";
  format.size = 24;
  format.bold = true;
  format.color = 0xffffff;
  // DejaVu Sans has no Chinese characters, so a count of zero means that another font was found to
  // supply them.
  EXPECT_EQ(TextPainter::unknownGlyphs("开始游戏", format), 0);

  auto field = std::make_shared<TextField>(120, 36);
  field->setFormat(format);
  field->setText("开始游戏");
  auto out = test::renderPlaced(*field, 120, 36);
  EXPECT_GT(inkPixels(*out), 150);
  // Four characters of 24 would take 96; the limit of 80 leaves room for a font's narrower
  // advances.
  EXPECT_GT(field->textWidth(), 80) << "four wide characters of 24 pixels";
}

TEST(TextRender, AlignmentPlacesTheTextInsideTheBox) {
  Renderer::install();
  struct Case {
    TextAlign align;
    int inkFrom, inkTo;  // columns that must hold ink
  };
  // The windows mirror each other in the 200 wide box: 2 to 40 on the left matches 160 to 198 on
  // the right, and the middle one lies 20 to either side of 100.
  const Case cases[] = {{TextAlign::Left, 2, 40}, {TextAlign::Center, 80, 120}, {TextAlign::Right, 160, 198}};
  for (const auto& c : cases) {
    auto field = std::make_shared<TextField>(200, 30);
    TextFormat f;
    f.size = 20;
    f.align = c.align;
    field->setFormat(f);
    field->setText("MM");
    auto out = test::renderPlaced(*field, 200, 30);
    int minX = 200, maxX = -1;
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 200; ++x)
        if (test::alphaOf(out->pixel(x, y)) > 128) {
          // Tracks the outermost columns holding solid ink, so the whole text, not just part of
          // it, is held to the window.
          minX = std::min(minX, x);
          maxX = std::max(maxX, x);
        }
    EXPECT_GE(minX, c.inkFrom) << static_cast<int>(c.align);
    EXPECT_LE(maxX, c.inkTo) << static_cast<int>(c.align);
  }
}

TEST(TextRender, MeasurerWrapsAtTheBoxWidth) {
  Renderer::install();
  TextFormat f;
  f.size = 16;
  // A width of 0 sets no limit and gives the height of a single line, the measure for the wrapped
  // text.
  TextMetrics oneLine = TextField::measure("snow on the workshop roof", f, 0);
  TextMetrics wrapped = TextField::measure("snow on the workshop roof", f, 80);
  EXPECT_LE(wrapped.width, 80);
  // Asks for more than 1.8 single heights, so at least two lines, with a tenth allowed for spacing
  // that does not grow exactly with the line count.
  EXPECT_GT(wrapped.height, 2 * oneLine.height * 0.9);
}

TEST(TextRender, BrokenSizesAndWidthsNeitherCrashNorDrawHugeText) {
  Renderer::install();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (double size : {nan, 1e12, -5.0, 0.0}) {
    TextFormat f;
    f.size = size;
    f.leading = size;
    f.letterSpacing = size;
    // The same bad number is used as the wrapping width too, so the measurer meets it in four
    // places at once.
    TextMetrics m = TextField::measure("frost", f, size);
    EXPECT_TRUE(std::isfinite(m.width) && std::isfinite(m.height)) << size;
    auto field = std::make_shared<TextField>(40, 20);
    field->setFormat(f);
    field->setWordWrap(true);
    field->setText("frost");
    auto out = test::renderPlaced(*field, 40, 20);
    // Reaching this line is what matters: measuring, wrapping and drawing have all returned.
    EXPECT_EQ(out->width(), 40);
  }
}

}  // namespace
}  // namespace rt
