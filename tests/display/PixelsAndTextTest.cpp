/*
 * Covers pixel storage in BitmapData and the measuring and formatting of TextField. Both classes
 * take a static hook, a drawer or a measurer, that serves all their objects. A test that installs
 * one must therefore set it back to null before it ends, or later tests would run with it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/display/Bitmap.hpp"
#include "platform/display/Shape.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/display/TextField.hpp"

using namespace rt;

TEST(BitmapData, PixelsReadBackAsWrittenAndAreShared) {
  auto data = std::make_shared<BitmapData>(4, 3);
  EXPECT_EQ(data->getPixel32(0, 0), 0u);  // transparent at first
  data->setPixel32(1, 2, 0x80ff0000);
  std::uint32_t back = data->getPixel32(1, 2);
  EXPECT_EQ(back >> 24, 0x80u);
  // Reading back undoes the premultiplying, and rounding may cost one step.
  EXPECT_NEAR(double((back >> 16) & 0xff), 255, 1);
  // Row 2 of width 4, column 1, is element 9. Red 255 at alpha 0x80 is stored as 0x80.
  EXPECT_EQ(data->data()[2 * 4 + 1], 0x80800000u);  // stored premultiplied
  EXPECT_EQ(data->getPixel32(9, 9), 0u);
  auto v = data->version();
  data->fillRect(Rect(0, 0, 2, 2), 0xff00ff00);
  EXPECT_GT(data->version(), v);
  EXPECT_EQ(data->getPixel(1, 1), 0x00ff00u);

  Bitmap a(data), b(data, PixelSnapping::Never, true);
  EXPECT_EQ(a.bitmapData(), b.bitmapData());
  EXPECT_TRUE(b.smoothing());
  EXPECT_EQ(b.getBounds(&b), Rect(0, 0, 4, 3));

  // The third argument turns transparency off, so the alpha byte 00 of the colour reads back as
  // ff.
  BitmapData opaque(2, 2, false, 0x00123456);
  EXPECT_EQ(opaque.getPixel32(0, 0), 0xff123456u);
}

TEST(BitmapData, DrawingNeedsTheRenderersDrawer) {
  BitmapData target(8, 8);
  Shape s;
  EXPECT_FALSE(target.draw(s));
  int calls = 0;
  BitmapData::setDrawer([&](BitmapData& t, const DisplayObject&, const Matrix& m, bool) {
    ++calls;
    t.setPixel32(int(m.tx), int(m.ty), 0xffffffff);
  });
  EXPECT_TRUE(target.draw(s, Matrix::translation(3, 4)));
  // The drawer refers to the local calls and must not stay installed after this test.
  BitmapData::setDrawer(nullptr);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(target.getPixel32(3, 4), 0xffffffffu);
}

TEST(TextField, MeasuresThroughTheInstalledMeasurer) {
  TextField t(200, 30);
  t.setText("Hello");
  t.setSize(20);
  double estimate = t.textWidth();
  EXPECT_GT(estimate, 0);
  TextField::setMeasurer([](std::string_view text, const TextFormat& f, double) {
    // One font size per character: 5 * 20 = 100 wide and 20 high.
    return TextMetrics{double(text.size()) * f.size, f.size};
  });
  EXPECT_EQ(t.textWidth(), 100);
  EXPECT_EQ(t.textHeight(), 20);
  TextField::setMeasurer(nullptr);
  EXPECT_EQ(t.textWidth(), estimate);
}

TEST(TextField, KeepsTextAndFormat) {
  TextField t;
  auto v = t.version();
  t.setText("+5");
  // The top byte is dropped, leaving 0x345678.
  t.setTextColor(0x12345678);
  t.setAlign(TextAlign::Center);
  t.setFont("WenQuanYi Micro Hei");
  t.setBold(true);
  EXPECT_EQ(t.text(), "+5");
  EXPECT_EQ(t.textColor(), 0x345678u);
  EXPECT_EQ(t.format().align, TextAlign::Center);
  EXPECT_EQ(t.format().font, "WenQuanYi Micro Hei");
  EXPECT_TRUE(t.format().bold);
  EXPECT_GT(t.version(), v);
}

TEST(TextField, AutoSizeFollowsTheText) {
  TextField t(10, 10);
  TextField::setMeasurer([](std::string_view text, const TextFormat&, double) {
    return TextMetrics{double(text.size()) * 10, 12};
  });
  t.setAutoSize(TextAutoSize::Left);
  t.setText("abcd");
  TextField::setMeasurer(nullptr);
  // The text measures 4 * 10 = 40 by 12, and the box is 4 larger each way. The measurer is already
  // gone here, so the size must have been stored before.
  EXPECT_EQ(t.boxWidth(), 44);
  EXPECT_EQ(t.boxHeight(), 16);
}

TEST(BitmapData, FillOfAHugeOrBrokenAreaStaysInside) {
  BitmapData data(3, 3);
  // The right edge comes to about 9e300. Converting such a double to int is undefined in C++, so
  // the area has to be cut to the bitmap first.
  data.fillRect(Rect(-1e300, -5, 1e301, 2e300), 0xff0000ff);
  EXPECT_EQ(data.getPixel32(2, 2), 0xff0000ffu);
  // NaN fails every ordered comparison, so a plain range check can let it through; the fill must
  // leave the pixels as they were.
  data.fillRect(Rect(std::nan(""), 0, 1, 1), 0xffffffff);
  EXPECT_EQ(data.getPixel32(0, 0), 0xff0000ffu);
}
