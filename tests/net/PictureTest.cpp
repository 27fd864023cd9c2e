// Picture bytes as a download brings them: PNG, JPEG and GIF are decoded, and their structure is
// walked first, so bytes that would send the decoder past their end are refused at once, as is
// every other kind of file.
#include <gtest/gtest.h>

#include "net/TestPictures.hpp"
#include "platform/net/Picture.hpp"

namespace {

using test::PNG_AFTER_HEADER;

// Far larger than PNG, JPEG and GIF below, so size is not what decides the tests that use it with
// them.
constexpr rt::PictureCap CAP{4096, 4096};

// The colour of a decoded pixel is within `by` of 0xRRGGBB on every channel, and opaque.
::testing::AssertionResult near(std::uint32_t argb, std::uint32_t rgb, int by) {
  // Blue, green and red in turn; alpha is checked apart because rgb carries none.
  for (int shift : {0, 8, 16}) {
    const int got = static_cast<int>(argb >> shift & 255), want = static_cast<int>(rgb >> shift & 255);
    if (std::abs(got - want) > by)
      return ::testing::AssertionFailure() << std::hex << argb << " is not near " << rgb;
  }
  if (argb >> 24 != 255) return ::testing::AssertionFailure() << std::hex << argb << " is not opaque";
  return ::testing::AssertionSuccess();
}

// PNG and GIF keep colours exactly and are compared with a tolerance of 0, while JPEG is lossy and
// gets 8.
const std::string PNG = test::encodePng(test::filled(5, 4, 0x3366CC));
const std::string JPEG = test::jpeg(16, 8, 0x3366CC);
const std::string GIF = test::gif(3, 2, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF}, {0, 1, 2, 3, 2, 1});

TEST(Picture, PngJpegAndGifAreDecoded) {
  const auto png = rt::decodePicture(PNG, CAP);
  ASSERT_TRUE(png);
  EXPECT_EQ(png->width, 5);
  EXPECT_EQ(png->height, 4);
  // Index 19 is the last of 5 x 4 pixels, so the rows must be packed without padding to find it
  // there.
  EXPECT_TRUE(near(png->pixels[19], 0x3366CC, 0));

  const auto jpeg = rt::decodePicture(JPEG, CAP);
  ASSERT_TRUE(jpeg);
  EXPECT_EQ(jpeg->width, 16);
  EXPECT_EQ(jpeg->height, 8);
  EXPECT_TRUE(near(jpeg->pixels[0], 0x3366CC, 8));

  const auto gif = rt::decodePicture(GIF, CAP);
  ASSERT_TRUE(gif);
  EXPECT_EQ(gif->width, 3);
  EXPECT_EQ(gif->height, 2);
  // The colour indices 0, 1, 2, 3, 2, 1 looked up in the palette, row by row.
  const std::uint32_t expected[] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x0000FF, 0x00FF00};
  for (int i = 0; i < 6; ++i) EXPECT_TRUE(near(gif->pixels[i], expected[i], 0)) << i;
}

TEST(Picture, BrokenStructureOrAnotherKindOfFileIsRefused) {
  // The offset of the JPEG's first segment after the start marker, and of its scan.
  const std::size_t scan = JPEG.find("\xFF\xDA");
  ASSERT_NE(scan, std::string::npos);
  std::string jpegLongSegment = JPEG;
  // Bytes 0 to 3 are the start marker and the first segment's marker, so 4 and 5 hold that
  // segment's length, high byte first. 0xFFF0 claims 65520 bytes, far past the end of this small
  // file.
  jpegLongSegment[4] = '\xFF';
  jpegLongSegment[5] = '\xF0';
  std::string pngBadSignature = PNG;
  pngBadSignature[1] = 'Q';
  struct Case {
    const char* what;
    std::string bytes;
  };
  // The cuts follow the formats: a PNG signature is 8 bytes and its end chunk 12 (length, type and
  // checksum of 4 each, no data), and a GIF's header with its screen descriptor is 13. Strings
  // holding zero bytes are built with an explicit length so that they are not cut short.
  const Case cases[] = {
      {"png: a chunk longer than the file", test::lyingBackgroundPng()},
      {"png: signature only", PNG.substr(0, 8)},
      {"png: cut in its data", PNG.substr(0, PNG.size() - 20)},
      {"png: no end chunk", PNG.substr(0, PNG.size() - 12)},
      {"png: header not first",
       PNG.substr(0, 8) + test::pngChunk("tEXt", std::string("a\0b", 3)) + PNG.substr(8)},
      {"png: bad signature", pngBadSignature},
      {"jpeg: cut before its scan", JPEG.substr(0, scan)},
      {"jpeg: a segment longer than the file", jpegLongSegment},
      {"jpeg: start marker only", JPEG.substr(0, 2)},
      {"gif: no trailer", GIF.substr(0, GIF.size() - 1)},
      {"gif: cut in a data block", GIF.substr(0, GIF.size() - 4)},
      {"gif: header only", GIF.substr(0, 13)},
      {"bmp", test::bmp(4, 4, 0x3366CC)},
      {"webp", std::string("RIFF\x1a\0\0\0WEBPVP8L", 16) + std::string(14, '\0')},
      {"html", "<html><body>no picture</body></html>"},
      {"nothing", ""},
  };
  for (const Case& c : cases) {
    std::string why;
    // checkPicture must refuse by itself and give a reason; decodePicture must then refuse the
    // same bytes.
    EXPECT_FALSE(rt::checkPicture(c.bytes, &why)) << c.what << " is refused before any decoding";
    EXPECT_FALSE(why.empty()) << c.what;
    EXPECT_FALSE(rt::decodePicture(c.bytes, CAP)) << c.what;
  }
  // Bytes after the end chunk are no harm.
  EXPECT_TRUE(rt::decodePicture(PNG + "trailing", CAP));
}

TEST(Picture, GifRowsComeInOrderAndItsTransparentColourDrawsNothing) {
  const std::vector<std::uint32_t> palette = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
  // An interlaced image of 1 x 5 holds its rows as 0, 4, 2, 1, 3.
  const auto interlaced = rt::decodePicture(test::gif(1, 5, palette, {0, 1, 2, 3, 0}, true), CAP);
  ASSERT_TRUE(interlaced);
  // The stored indices 0, 1, 2, 3, 0 belong to rows 0, 4, 2, 1, 3, so from the top down the rows
  // use 0, 3, 2, 0, 1: red, white, blue, red, green.
  const std::uint32_t rows[] = {0xFF0000, 0xFFFFFF, 0x0000FF, 0xFF0000, 0x00FF00};
  for (int y = 0; y < 5; ++y) EXPECT_TRUE(near(interlaced->pixels[y], rows[y], 0)) << y;

  const auto keyed = rt::decodePicture(test::gif(2, 1, palette, {0, 1}, false, 1), CAP);
  ASSERT_TRUE(keyed);
  EXPECT_TRUE(near(keyed->pixels[0], 0xFF0000, 0));
  // The whole value is zero, colour as well as alpha, as premultiplied pixels require.
  EXPECT_EQ(keyed->pixels[1], 0u);
}

TEST(Picture, GifWhoseCodesRunAheadOfTheirTableIsRefusedByItsDecoder) {
  const std::string gif = test::gifWithAnUndefinedCode();
  // The structure check does not look into the compressed codes, so a bad code gets as far as the
  // decoder, and the reason's prefix shows which stage refused.
  ASSERT_TRUE(rt::checkPicture(gif)) << "its structure holds together";
  std::string why;
  EXPECT_FALSE(rt::decodePicture(gif, CAP, &why));
  EXPECT_EQ(why.rfind("the GIF decoder refused it: ", 0), 0u) << why;
}

TEST(Picture, DeclaredSizeBeyondTheCapIsRefusedBeforeDecoding) {
  struct Case {
    const char* what;
    std::string bytes;
    rt::PictureCap cap;
    bool admitted;
  };
  // The cap is inclusive and applies to width and height separately, so one column or row too many
  // is enough for refusal. A size of zero is refused even though it lies below the cap.
  const Case cases[] = {
      {"png at the cap", PNG, {5, 4}, true},
      {"png one column over", PNG, {4, 4}, false},
      {"png one row over", PNG, {5, 3}, false},
      {"jpeg at the cap", JPEG, {16, 8}, true},
      {"jpeg one column over", JPEG, {15, 8}, false},
      {"jpeg declaring far more than its data", test::jpegDeclaring(4096, 4096), {2048, 2048}, false},
      {"gif at the cap", GIF, {3, 2}, true},
      {"gif one row over", GIF, {3, 1}, false},
      {"gif declaring far more than its data", test::gif(4096, 4096, {0}, {0}), {2048, 2048}, false},
      {"a size of nothing", test::gif(0, 0, {0}, {0}), {2048, 2048}, false},
  };
  for (const Case& c : cases) {
    std::string why;
    EXPECT_EQ(rt::admitPicture(c.bytes, c.cap, &why).has_value(), c.admitted) << c.what << ": " << why;
    EXPECT_EQ(rt::decodePicture(c.bytes, c.cap).has_value(), c.admitted) << c.what;
    // The reason stays empty on success and is filled in on refusal, so a caller can show it
    // without further checks.
    EXPECT_EQ(why.empty(), c.admitted) << c.what;
  }
  std::string why;
  // The cap's sides differ here so that the message shows width before height.
  rt::admitPicture(test::jpegDeclaring(4096, 4096), {2048, 1024}, &why);
  EXPECT_EQ(why, "4096 x 4096 pixels is larger than 2048 x 1024");
}

}  // namespace
