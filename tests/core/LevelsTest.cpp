/*
 * Checks the lookups on a loaded levels document and the rules for reading level names and numeric
 * text. Levels answers by name with a ball count or the XML elements themselves, and LevelText
 * turns the text found below such an element into numbers. Some tests load the mixed fixture
 * through LevelsReader, while one builds its XML directly to get past the reader's checks.
 */
#include <gtest/gtest.h>

#include "core/LevelText.hpp"
#include "core/Levels.hpp"
#include "core/LevelsReader.hpp"

namespace {

// Loads the fixture anew on every call, so the tests share no document.
std::shared_ptr<Levels> mixed() { return LevelsReader::readFile(FROSTPOP_CORE_FIXTURES "/levels-mixed.xml"); }

TEST(Levels, CountsOnlyNormalLevelsDirectlyBelowTheRoot) {
  auto levels = mixed();
  // l1 l2 l5 l3 l4 at the root; b1 is a bonus level and l6 stands one element deeper.
  EXPECT_EQ(levels->totalLevels(), 5u);
}

TEST(Levels, FindsEveryLevelByNameWhereverItStands) {
  auto levels = mixed();
  struct Case {
    std::string name;
    uint32_t balls;
    // How many elements config returns for the name.
    size_t found;
  };
  // An unknown name gives 0 balls and no elements instead of an error, and case matters: "L1" does
  // not find l1.
  const Case cases[] = {{"l1", 40, 1}, {"l3", 81, 1}, {"l5", 31, 1}, {"b1", 3, 1},
                        {"l6", 12, 1}, {"l7", 0, 0},  {"L1", 0, 0},  {"", 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(levels->balls(c.name), c.balls);
    auto config = levels->config(c.name);
    // Must stop the test on a mismatch, because config[0] is read next.
    ASSERT_EQ(config.size(), c.found);
    if (c.found) {
      EXPECT_EQ(config[0].attribute("name").value(), c.name);
    }
  }
  // config hands out the element itself: l3's ball count is read from it.
  EXPECT_EQ(LevelText::unsignedAt(levels->config("l3")[0], "balls/count"), 81u);
}

TEST(Levels, ALaterLevelOfTheSameNameReplacesTheBallCount) {
  // LevelsReader refuses such a document; Levels itself keeps working on it.
  auto doc = std::make_unique<pugi::xml_document>();
  ASSERT_TRUE(
      doc->load_string("<levels><level name='l1'><balls><count>5</count></balls></level>"
                       "<level name='l1'><balls><count>9</count></balls></level></levels>"));
  // The document moves into Levels, so `doc` is null from here on.
  Levels levels(std::move(doc));
  EXPECT_EQ(levels.balls("l1"), 9u);
  // Both elements are still handed out and counted in the total; only the ball count is reduced to
  // the last one, 9.
  EXPECT_EQ(levels.config("l1").size(), 2u);
  EXPECT_EQ(levels.totalLevels(), 2u);
}

TEST(Levels, NamesAndNumbers) {
  struct Case {
    std::string name;
    bool normal;
    uint32_t number;
  };
  // The leading "l" alone makes a name normal, so even "lx" is. The number is what follows the
  // first character, whatever that character is ("b6" gives 6), and it must be digits to the end:
  // "l12a" gives 0. A number too large for 32 bits stops at 4294967295.
  const Case cases[] = {{"l1", true, 1},  {"l40", true, 40},
                        {"l07", true, 7}, {"l", true, 0},
                        {"lx", true, 0},  {"l12a", true, 0},
                        {"b6", false, 6}, {"", false, 0},
                        {"L3", false, 3}, {"l99999999999", true, 4294967295u}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Levels::isNormal(c.name), c.normal);
    EXPECT_EQ(Levels::getNumber(c.name), c.number);
  }
}

TEST(LevelText, AbsentOrEmptyValuesReadAsZero) {
  auto levels = mixed();
  // These nodes are handles into the document, so `levels` has to outlive them.
  pugi::xml_node l1 = levels->config("l1")[0], l2 = levels->config("l2")[0], l3 = levels->config("l3")[0];
  EXPECT_EQ(LevelText::unsignedAt(l1, "balls/set"), 7u);
  EXPECT_EQ(LevelText::unsignedAt(l3, "balls/set"), 0u);  // no set element
  EXPECT_EQ(LevelText::realAt(l2, "gravity"), 0.0);
  EXPECT_EQ(LevelText::realAt(l1, "gravity"), 0.0);  // no gravity element
  EXPECT_DOUBLE_EQ(LevelText::realAt(l1, "weather/forecast/temperature"), -0.5);
  EXPECT_EQ(LevelText::toUnsigned(""), 0u);
  EXPECT_EQ(LevelText::toUnsigned(" 12 "), 12u);
}

TEST(LevelText, NumberForms) {
  struct Case {
    const char* text;
    bool isUnsigned, isWhole, isReal;
  };
  // The forms widen from unsigned to whole to real. Empty text passes all three, matching its
  // reading as zero. Blanks around a number are allowed but not inside it, a real needs at least
  // one digit, and neither a plus sign nor an exponent is accepted.
  const Case cases[] = {
      {"", true, true, true},      {"40", true, true, true},     {" 40\n", true, true, true},
      {"-3", false, true, true},   {"0.25", false, false, true}, {"-.5", false, false, true},
      {"1.", false, false, true},  {"abc", false, false, false}, {"1e3", false, false, false},
      {"-", false, false, false},  {".", false, false, false},   {"1.2.3", false, false, false},
      {"+4", false, false, false}, {"4 5", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(LevelText::isUnsigned(c.text), c.isUnsigned);
    EXPECT_EQ(LevelText::isWhole(c.text), c.isWhole);
    EXPECT_EQ(LevelText::isReal(c.text), c.isReal);
  }
}

}  // namespace
