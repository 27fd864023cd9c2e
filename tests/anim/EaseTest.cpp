#include <gtest/gtest.h>

#include <cmath>

#include "platform/anim/Ease.hpp"

namespace {

struct EaseCase {
  const char* name;
  rt::Ease ease;
  double t;
  double expected;
};

TEST(Ease, ValuesAtKnownPoints) {
  const EaseCase cases[] = {
      {"linear", rt::Ease::linear(), 0.3, 0.3},
      {"quadIn", rt::Ease::quadIn(), 0.5, 0.25},
      {"quadOut", rt::Ease::quadOut(), 0.5, 0.75},
      {"quadOut", rt::Ease::quadOut(), 0.1, 0.19},
      {"quadInOut", rt::Ease::quadInOut(), 0.25, 0.125},
      {"quadInOut", rt::Ease::quadInOut(), 0.75, 0.875},
      {"expoIn", rt::Ease::expoIn(), 0.5, std::pow(2.0, -5)},
      {"expoIn", rt::Ease::expoIn(), 0.9, 0.5},
      {"expoOut", rt::Ease::expoOut(), 0.5, 1 - std::pow(2.0, -5)},
      {"expoInOut", rt::Ease::expoInOut(), 0.5, 0.5},
  };
  for (const auto& c : cases) EXPECT_NEAR(c.ease.progress(c.t), c.expected, 1e-12) << c.name << " at " << c.t;
}

TEST(Ease, EveryEaseStartsAtZeroAndEndsAtOne) {
  const rt::Ease eases[] = {rt::Ease::linear(),    rt::Ease::quadIn(),    rt::Ease::quadOut(),
                            rt::Ease::quadInOut(), rt::Ease::expoIn(),    rt::Ease::expoOut(),
                            rt::Ease::expoInOut(), rt::Ease::elasticOut()};
  for (const auto& e : eases) {
    EXPECT_DOUBLE_EQ(e.value(0, -300, 400), -300) << int(e.kind());
    EXPECT_DOUBLE_EQ(e.value(1, -300, 400), 100) << int(e.kind());
    EXPECT_DOUBLE_EQ(e.value(2, -300, 400), 100) << "past the end is the end";
  }
}

// The play button's slide: amplitude the whole distance, period 0.3 of the duration. The first
// crest comes at half a period, 2^-1.5 of the distance past the end.
TEST(Ease, ElasticOutOvershootsByItsAmplitude) {
  const double start = -300, change = 400;
  const rt::Ease e = rt::Ease::elasticOut(change, 0.3);
  EXPECT_NEAR(e.value(0.15, start, change), 100 + change * std::pow(2.0, -1.5), 1e-9);
  double highest = -1e9;
  for (int i = 0; i <= 1000; ++i) highest = std::max(highest, e.value(i / 1000.0, start, change));
  EXPECT_GT(highest, 100 + 0.36 * change);
  EXPECT_LT(highest, 100 + 0.38 * change);
  // The default amplitude and period are the same curve.
  EXPECT_DOUBLE_EQ(rt::Ease::elasticOut().value(0.4, start, change), e.value(0.4, start, change));
}

TEST(Ease, ElasticAmplitudeIsInPropertyUnits) {
  // An amplitude above the change swings wider; one below it counts as the change itself.
  const double change = 100;
  auto crest = [&](const rt::Ease& e) {
    double highest = -1e9;
    for (int i = 0; i <= 2000; ++i) highest = std::max(highest, e.value(i / 2000.0, 0, change));
    return highest - change;
  };
  EXPECT_GT(crest(rt::Ease::elasticOut(300, 0.3)), crest(rt::Ease::elasticOut(100, 0.3)) + 10);
  EXPECT_DOUBLE_EQ(crest(rt::Ease::elasticOut(50, 0.3)), crest(rt::Ease::elasticOut(100, 0.3)));
}

}  // namespace
