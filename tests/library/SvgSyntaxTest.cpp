/*
 * Checks the SVG text parsers: path data, transform lists, colours and numbers. Path cases run
 * through one parameterized test that parses the text into a Path and compares its bounding box,
 * so a wrong command, flag or curve shows up as a shifted or resized box. The other parsers return
 * an optional-like value, which is tested for presence where text must be refused and dereferenced
 * where it must be read.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/library/SvgSyntax.hpp"

using namespace rt;

struct PathCase {
  const char* d;
  double x, y, w, h;  // bounds of the outline
};

class PathData : public ::testing::TestWithParam<PathCase> {};

TEST_P(PathData, ParsesToTheExpectedOutline) {
  const auto& c = GetParam();
  Path path;
  std::string error;
  ASSERT_TRUE(svg::parsePathData(c.d, path, error)) << c.d << ": " << error;
  Rect b = path.bounds();
  EXPECT_NEAR(b.x, c.x, 1e-3) << c.d;
  EXPECT_NEAR(b.y, c.y, 1e-3) << c.d;
  EXPECT_NEAR(b.width, c.w, 1e-3) << c.d;
  EXPECT_NEAR(b.height, c.h, 1e-3) << c.d;
}

// Bounds follow the drawn curve, not its control points: the first cubic has controls at y 10 but
// peaks at 3 * 0.25 * 0.5 * (10 + 10) = 7.5. The arc with radius 5 must span 40, so its radius
// grows to 20, which gives the height of 20.
INSTANTIATE_TEST_SUITE_P(
    Commands, PathData,
    ::testing::Values(PathCase{"M10 10 L20 10 L20 30 Z", 10, 10, 10, 20},
                      PathCase{"m10,10 l10,0 0,20 z", 10, 10, 10, 20},  // implicit lineto after moveto
                      PathCase{"M0 0 H 50 V -5 h-10 v 20", 0, -5, 50, 20},
                      PathCase{"M-.5.5L1e1-2", -0.5, -2, 10.5, 2.5},  // numbers against each other
                      PathCase{"M0 0 C 0 10 10 10 10 0", 0, 0, 10, 7.5},
                      PathCase{"M0 0 C 0 10 10 10 10 0 S 20 -10 20 0", 0, -7.5, 20, 15},
                      PathCase{"M0 0 Q 5 10 10 0", 0, 0, 10, 5},
                      PathCase{"M0 0 Q 5 10 10 0 T 20 0", 0, -5, 20, 10},
                      PathCase{"M0 0 A 10 10 0 0 1 20 0", 0, -10, 20, 10},  // upper half circle
                      PathCase{"M0 0 A 10 10 0 1 0 20 0", 0, 0, 20,
                               10},  // swept the other way: the lower half
                      PathCase{"M0 0 a10 10 0 0 0 20 0", 0, 0, 20, 10},    // lower half circle
                      PathCase{"M0 0 A 5 5 0 0 1 40 0", 0, -20, 40, 20},   // radii too small grow to fit
                      PathCase{"M0 0 A10 10 0 1120 0", 0, -10, 20, 10}));  // flags written together

TEST(PathData, RejectsBadData) {
  // In order: no leading moveto, half a coordinate pair, an unknown command, an arc flag other
  // than 0 or 1, and a number after a close, which takes no arguments.
  for (const char* d : {"L 10 10", "M 0 0 L 10", "M 0 0 X 3 3", "M 0 0 A 1 1 0 2 0 3 3", "M 0 0 Z 4"}) {
    Path path;
    std::string error;
    EXPECT_FALSE(svg::parsePathData(d, path, error)) << d;
    EXPECT_FALSE(error.empty());
  }
}

TEST(Transform, ListsApplyLeftToRight) {
  auto m = svg::parseTransform("translate(10,20) rotate(90) scale(2)");
  ASSERT_TRUE(m);
  // The rightmost entry acts on the point first: (1, 0) scales to (2, 0), turns to (0, 2) and
  // moves to (10, 22).
  Point p = m->transformPoint({1, 0});
  EXPECT_NEAR(p.x, 10, 1e-9);
  EXPECT_NEAR(p.y, 22, 1e-9);
  auto around = svg::parseTransform("rotate(180 5 5)");
  ASSERT_TRUE(around);
  Point q = around->transformPoint({0, 0});
  EXPECT_NEAR(q.x, 10, 1e-9);
  EXPECT_NEAR(q.y, 10, 1e-9);
  EXPECT_EQ(*svg::parseTransform("matrix(1 0 0 1 3 4)"), Matrix::translation(3, 4));
  EXPECT_FALSE(svg::parseTransform("spin(3)"));
  EXPECT_FALSE(svg::parseTransform("scale(1,2,3)"));
}

TEST(Color, Forms) {
  EXPECT_EQ(*svg::parseColor("#fff"), 0xffffffu);
  EXPECT_EQ(*svg::parseColor("#1a2B3c"), 0x1a2b3cu);
  EXPECT_EQ(*svg::parseColor("rgb(255, 0, 10)"), 0xff000au);
  // 50% of 255 is 127.5, which must round up to 128, or 0x80.
  EXPECT_EQ(*svg::parseColor("rgb(100%,0%,50%)"), 0xff0080u);
  EXPECT_EQ(*svg::parseColor("orange"), 0xffa500u);
  EXPECT_FALSE(svg::parseColor("#ffff"));
  EXPECT_FALSE(svg::parseColor("rgb(1,2)"));
  EXPECT_FALSE(svg::parseColor("notacolour"));
}

TEST(SvgSyntax, NumbersInTheirWrittenForms) {
  struct Case {
    const char* text;
    double value;
  };
  // Spaces around the number and a px unit are accepted; the x of "1x" in the refused list below
  // is not a unit.
  for (const Case& c : {Case{"12", 12}, Case{"+2.5", 2.5}, Case{"-.5", -0.5}, Case{"3.", 3},
                        Case{" 1.25e2 ", 125}, Case{"-4E-1", -0.4}, Case{"7px", 7}, Case{"0.1", 0.1}}) {
    auto v = svg::parseNumber(c.text);
    ASSERT_TRUE(v) << c.text;
    EXPECT_DOUBLE_EQ(*v, c.value) << c.text;
  }
  EXPECT_TRUE(std::isinf(*svg::parseNumber("1e400"))) << "out of range reads as strtod reads it";
  for (const char* bad : {"", "+", ".", "1.5.2", "1,5", "--1", "e5", "1x"})
    EXPECT_FALSE(svg::parseNumber(bad)) << bad;
}
