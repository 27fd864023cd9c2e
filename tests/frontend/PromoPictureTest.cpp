// The promotion picture: one of twelve, drawn at random, with its page, in a 161 x 161 square.
#include <gtest/gtest.h>

#include <set>

#include "frontend/PromoPicture.hpp"
#include "platform/anim/Anim.hpp"

namespace {

TEST(PromoPicture, DrawsOneOfTwelveWithItsPage) {
  rt::Anim::reset();
  rt::HttpClient http;
  std::set<std::string> seen;
  // With even draws, the chance that 400 of them miss any one of the twelve numbers is far below
  // one in a trillion, so the comparison of the sets at the end does not fail by bad luck.
  for (int i = 0; i < 400; ++i) {
    PromoPicture picture("http://promo.example.invalid/", &http);
    const std::string& url = picture.url();
    ASSERT_EQ(url.rfind("http://promo.example.invalid/android/adv_", 0), 0u) << url;
    // The last seven characters are the two digits and ".html", so "adv_07.html" gives "07".
    const std::string digits = url.substr(url.size() - 7, 2);
    EXPECT_EQ(picture.pictureUrl(), "http://promo.example.invalid/android/adv_" + digits + ".png");
    EXPECT_EQ(url.substr(url.size() - 5), ".html");
    seen.insert(digits);
  }
  http.cancelAll();
  std::set<std::string> all;
  for (uint32_t n = 1; n <= 12; ++n) all.insert(PromoPicture::digits(n));
  EXPECT_EQ(seen, all) << "every number from 01 to 12, and no other";
}

TEST(PromoPicture, SquareMasksTheScaledPicture) {
  rt::HttpClient http;
  PromoPicture picture("http://promo.example.invalid", &http);
  http.cancelAll();
  // This address comes without a final slash and the one in the test above with it; both must give
  // exactly one slash before "android".
  EXPECT_EQ(picture.pictureUrl().find("invalid/android/"), std::string("http://promo.example.").size());
  ASSERT_EQ(picture.numChildren(), 2);
  EXPECT_EQ(picture.loader()->mask(), picture.getChildAt(0));
  EXPECT_EQ(picture.loader()->scaleX(), 0.64);
  EXPECT_FALSE(picture.mouseChildren()) << "a press has the picture itself as target";
  auto square = picture.getChildAt(0)->getBounds(&picture);
  EXPECT_EQ(square.width, 161);
  EXPECT_EQ(square.height, 161);
}

}  // namespace
