/*
 * Checks the number helpers of the game: random whole numbers in a closed range, distances, and
 * the cutting of reals to unsigned values that Size shows too. The random tests work on a given r,
 * on a seeded source of their own, or on the shared game source after reseeding it, so their
 * results repeat from run to run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "core/MathUtil.hpp"
#include "core/Size.hpp"
#include "core/Viewport.hpp"
#include "platform/anim/Anim.hpp"

namespace {

TEST(MathUtil, RandomIntForCoversBothEndsOfTheRange) {
  struct Case {
    double min, max, r;
    uint32_t expected;
  };
  // The largest double below 1, standing for the highest draw from a range that excludes 1.
  const double justBelowOne = std::nextafter(1.0, 0.0);
  // For 1 to 12 the number 1 takes r below 0.9999 / 11.9998.
  const double firstShare = 0.9999 / 11.9998;
  // The share is about 0.0833, and the two rows a billionth to either side of it tell 1 from 2. An
  // r outside the usual range is held to the ends: 1.0 gives 12 and -0.25 gives 1.
  const Case cases[] = {
      {1, 12, 0.0, 1},
      {1, 12, justBelowOne, 12},
      {1, 12, firstShare - 1e-9, 1},
      {1, 12, firstShare + 1e-9, 2},
      {1, 12, 0.5, 7},
      {5, 5, 0.0, 5},
      {5, 5, 0.5, 5},
      {5, 5, justBelowOne, 5},
      {0, 1, 0.0, 0},
      {0, 1, justBelowOne, 1},
      {1, 12, 1.0, 12},
      {1, 12, -0.25, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << " r=" << c.r);
    EXPECT_EQ(MathUtil::randomIntFor(c.min, c.max, c.r), c.expected);
  }
}

TEST(MathUtil, RandomIntStaysInItsRangeAndReachesEveryNumber) {
  rt::Random random(1234);
  std::map<uint32_t, int> seen;
  for (int i = 0; i < 5000; ++i) {
    uint32_t n = MathUtil::randomInt(1, 12, random);
    ASSERT_GE(n, 1u);
    ASSERT_LE(n, 12u);
    ++seen[n];
  }
  // With the bounds asserted above, 12 distinct values mean that each of 1 to 12 came up.
  EXPECT_EQ(seen.size(), 12u);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(MathUtil::randomInt(9, 9, random), 9u);
}

TEST(MathUtil, RandomIntDrawsFromTheGameSource) {
  // Seeding the game's source repeats the draws.
  std::vector<uint32_t> first, second;
  rt::Anim::random().seed(77);
  for (int i = 0; i < 20; ++i) first.push_back(MathUtil::randomInt(1, 12));
  rt::Anim::random().seed(77);
  for (int i = 0; i < 20; ++i) second.push_back(MathUtil::randomInt(1, 12));
  EXPECT_EQ(first, second);
  // A separate source with the same seed must give the same numbers, which shows that the short
  // form draws from the game's source and takes one value per call just as the long form does.
  rt::Random same(77);
  for (uint32_t n : first) EXPECT_EQ(n, MathUtil::randomInt(1, 12, same));
}

TEST(MathUtil, DistanceIsSymmetricAndZeroToItself) {
  EXPECT_EQ(MathUtil::distance(2.5, -1, 2.5, -1), 0.0);
  EXPECT_DOUBLE_EQ(MathUtil::distance(0, 0, 3, 4), 5.0);
  EXPECT_DOUBLE_EQ(MathUtil::distance(3, 4, 0, 0), 5.0);
  EXPECT_DOUBLE_EQ(MathUtil::distance(-1, 2, 0.5, -0.25), MathUtil::distance(0.5, -0.25, -1, 2));
}

TEST(MathUtil, RealsBecomeUnsignedCounts) {
  struct Case {
    double in;
    uint32_t out;
  };
  // Fractions are cut, not rounded. NaN and negatives become 0 and 1e12 stops at the 32-bit
  // maximum; a plain cast of these out-of-range values would be undefined in C++.
  const Case cases[] = {{583.9, 583}, {0.99, 0}, {-3.5, 0}, {NAN, 0}, {1e12, 4294967295u}, {7, 7}};
  for (const Case& c : cases) EXPECT_EQ(MathUtil::toUnsigned(c.in), c.out) << c.in;
}

TEST(Size, CutsRealsToWholePixels) {
  Size s(583.9, 852.999);
  EXPECT_EQ(s.width, 583u);
  EXPECT_EQ(s.height, 852u);
  // Checked while compiling, so the bounds must stay constant expressions and a changed size stops
  // the build.
  static_assert(Viewport::bounds.width == 584 && Viewport::bounds.height == 853);
}

}  // namespace
