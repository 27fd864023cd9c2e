/*
 * Pins down the random generator and the colour pool that draws from it. The generator multiplies
 * its state by 16807 modulo 2147483647, and the pool turns each result into an index among its
 * colours in ascending order, so a seed fixes the whole sequence of draws. The pool also counts
 * instances of each colour and signals when one runs out.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "board/BallType.hpp"
#include "board/BallsColors.hpp"
#include "board/ParkMillerRandom.hpp"

TEST(ParkMillerRandom, FirstStatesFromSeedOne) {
  ParkMillerRandom r;
  EXPECT_DOUBLE_EQ(r.nextDouble(), 16807.0 / 2147483647.0);
  EXPECT_EQ(r.seed, 16807u);
  r.nextDouble();
  EXPECT_EQ(r.seed, 282475249u);
}

// Zero times the multiplier stays zero, and a seed equal to the modulus reduces to zero on the
// first step.
TEST(ParkMillerRandom, SeedZeroStaysZero) {
  ParkMillerRandom r(0);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(r.nextDouble(), 0.0);
  ParkMillerRandom m(2147483647u);
  EXPECT_EQ(m.nextDouble(), 0.0);
}

// The product needs 64 bits. This seed is twice the modulus plus 1, so it acts like seed 1 and its
// next state is 16807.
TEST(ParkMillerRandom, LargeSeedDoesNotOverflow) {
  ParkMillerRandom r(4294967295u);
  const double v = r.nextDouble();
  EXPECT_GT(v, 0.0);
  EXPECT_LT(v, 1.0);
  EXPECT_EQ(r.seed, static_cast<std::uint32_t>((4294967295ull * 16807ull) % 2147483647ull));
}

namespace {
std::vector<std::uint32_t> colours() { return {0xE8412C, 0x2F7CE0, 0x3FB34F}; }

// Position of a colour in the pool's own order (ascending colour values).
int positionOf(std::uint32_t c) {
  auto list = colours();
  std::sort(list.begin(), list.end());
  return static_cast<int>(std::find(list.begin(), list.end(), c) - list.begin());
}
}  // namespace

TEST(BallsColors, SeededDrawsFollowTheGenerator) {
  struct Case {
    std::uint32_t seed;
    std::vector<int> positions;
  };
  // Seed 1 yields about 0.00001, 0.13, 0.76, 0.46, 0.53 and 0.22; times three colours and cut to
  // whole numbers, that is 0, 0, 2, 1, 1, 0. Seed 0 keeps picking the lowest colour.
  const std::vector<Case> cases = {{1, {0, 0, 2, 1, 1, 0}}, {0, {0, 0, 0, 0, 0, 0}}};
  for (const Case& c : cases) {
    BallsColors pool(c.seed);
    for (auto colour : colours()) pool.addColorInstance(colour);
    std::vector<int> got;
    for (int i = 0; i < 6; ++i) got.push_back(positionOf(pool.getRandomColor()));
    EXPECT_EQ(got, c.positions) << "seed " << c.seed;
  }
}

TEST(BallsColors, CountsAndSignals) {
  BallsColors pool(1);
  std::vector<std::uint32_t> removed;
  int allGone = 0;
  pool.colorRemoved.add([&](std::uint32_t c) { removed.push_back(c); });
  pool.allColorsRemoved.add([&] { ++allGone; });

  pool.removeColorInstance(0xE8412C);  // never added: nothing
  EXPECT_TRUE(pool.isEmpty());
  EXPECT_TRUE(removed.empty());

  pool.addColorInstance(0xE8412C);
  pool.addColorInstance(0xE8412C);
  pool.addColorInstance(0x2F7CE0);
  pool.removeColorInstance(0xE8412C);
  EXPECT_TRUE(removed.empty());
  EXPECT_EQ(pool.countOf(0xE8412C), 1u);

  pool.removeColorInstance(0xE8412C);
  EXPECT_EQ(removed, std::vector<std::uint32_t>{0xE8412C});
  EXPECT_EQ(allGone, 0);

  pool.removeColorInstance(0x2F7CE0);
  // Removing the last colour raises allColorsRemoved alone, so a listener to colorRemoved does not
  // hear of it.
  EXPECT_EQ(removed.size(), 1u);
  EXPECT_EQ(allGone, 1);
  EXPECT_TRUE(pool.isEmpty());
}

// The colour must leave the pool before the signal goes out. Were it still there, the third draw,
// about 0.76 of two colours, would pick index 1, the removed one.
TEST(BallsColors, ListenerDrawNeverGivesTheRemovedColour) {
  BallsColors pool(1);
  pool.addColorInstance(0xE8412C);
  pool.addColorInstance(0x2F7CE0);
  std::vector<std::uint32_t> drawn;
  pool.colorRemoved.add([&](std::uint32_t) {
    for (int i = 0; i < 10; ++i) drawn.push_back(pool.getRandomColor());
  });
  pool.removeColorInstance(0xE8412C);
  for (auto c : drawn) EXPECT_EQ(c, 0x2F7CE0u);
}

// Drawing from an empty pool is allowed and gives 0, so callers must be ready for that value.
TEST(BallsColors, EmptyPoolDrawsZeroAndStillAdvances) {
  BallsColors pool(1);
  EXPECT_EQ(pool.getRandomColor(), 0u);
  // One step taken: the next draw over one colour uses the second state.
  pool.addColorInstance(0x3FB34F);
  EXPECT_EQ(pool.getRandomColor(), 0x3FB34Fu);
  pool.destroy();
  EXPECT_EQ(pool.colorRemoved.numListeners(), 0u);
}

TEST(BallType, SpecialCodes) {
  for (std::uint32_t c : {0u, 1u, 2u}) EXPECT_TRUE(BallType::isSpecial(c)) << c;
  // Codes from 3 up count as ordinary colours, however small.
  for (std::uint32_t c : {3u, 4u, 5u, 0xE8412Cu, 0xFFFFFFu}) EXPECT_FALSE(BallType::isSpecial(c)) << c;
}
