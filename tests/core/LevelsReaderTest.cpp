/*
 * Feeds the levels reader documents built in memory, a fixture file and the game's own levels
 * document, and checks what it refuses and what it accepts. A refusal arrives as a LevelsError
 * whose file, line and message are compared; accepted text comes back as a Levels object that is
 * then queried. The in-memory documents come from one helper that ends a level with a newline, so
 * the expected line numbers hang on where the newlines stand in these strings.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "common/GameAssets.hpp"
#include "core/LevelsError.hpp"
#include "core/LevelsReader.hpp"
#include "platform/device/AssetLocator.hpp"

namespace {

// One well-formed level; `inner` replaces its content when given.
std::string level(const std::string& name, const std::string& inner = "") {
  // An empty `inner` selects the default body with 10 balls and a forecast, so passing "" does not
  // give a level without content.
  std::string body = inner.empty()
                         ? "<balls><count>10</count></balls><weather><forecast><temperature>0</temperature>"
                           "<percent>100</percent></forecast></weather>"
                         : inner;
  return "<level name=\"" + name + "\">" + body + "</level>\n";
}

TEST(LevelsReader, ReportsABrokenDocumentWithFileLineAndProblem) {
  const std::string weather = "<weather><forecast><temperature>0</temperature></forecast></weather>";
  struct Case {
    const char* what;
    std::string text;
    // Counted from 1, as in the message.
    unsigned line;
    // Only a fragment of the message, so the rest of its wording may change.
    const char* problem;
  };
  const Case cases[] = {
      {"unclosed element", "<levels>\n" + level("l1") + "<level name=\"l2\">\n</levels>\n", 4,
       "does not parse"},
      {"empty text", "", 1, "does not parse"},
      {"other root", "<stages>\n" + level("l1") + "</stages>", 1, "not <levels>"},
      {"no name", "<levels>\n" + level("l1") + "<level>" + weather + "</level>\n</levels>", 3,
       "no name attribute"},
      {"empty name", "<levels>\n" + level("l1") + level("") + "</levels>", 3, "empty name"},
      {"no weather",
       "<levels>\n" + level("l1") + level("l2", "<balls><count>3</count></balls>") + "</levels>", 3,
       "level \"l2\" has no weather"},
      {"no forecast", "<levels>\n" + level("l1", "\n<weather></weather>") + "</levels>", 3,
       "without a forecast"},
      {"duplicate", "<levels>\n" + level("l1") + level("l2") + level("l1") + "</levels>", 4,
       "two levels are named \"l1\" (the other at line 2)"},
      {"nested duplicate",
       "<levels>\n" + level("l1") + "<more>\n" + level("b2") + "</more>\n" + level("b2") + "</levels>", 6,
       "two levels are named \"b2\""},
      {"count not a number",
       "<levels>\n" + level("l1", "\n<balls><count>ten</count></balls>" + weather) + "</levels>", 3,
       "<balls/count> holds \"ten\""},
      {"negative count",
       "<levels>\n" + level("l1", "<balls><count>-4</count></balls>" + weather) + "</levels>", 2,
       "not an unsigned whole number"},
      {"set not a number",
       "<levels>\n" + level("l1", "<balls><set>1.5</set></balls>" + weather) + "</levels>", 2, "<balls/set>"},
      {"gravity not a number", "<levels>\n" + level("l1", "<gravity>heavy</gravity>" + weather) + "</levels>",
       2, "<gravity> holds \"heavy\""},
      {"temperature not a number",
       "<levels>\n" + level("l1", "<weather><forecast><temperature>warm</temperature></forecast></weather>") +
           "</levels>",
       2, "level \"l1\" forecast: <temperature>"},
      {"percent not a number",
       "<levels>\n" + level("l1", "<weather><forecast><percent>50%</percent></forecast></weather>") +
           "</levels>",
       2, "<percent>"},
      {"gap", "<levels>\n" + level("l1") + level("l3") + "</levels>", 3, "\"l2\" is missing"},
      {"no l1", "<levels>\n" + level("l2") + "</levels>", 2, "\"l1\" is missing"},
      {"padded number", "<levels>\n" + level("l1") + level("l02") + "</levels>", 3, "\"l02\" begins with l"},
      {"no normal level", "<levels>\n" + level("b1") + "</levels>", 1, "no normal level"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      LevelsReader::read(c.text, "test-levels.xml");
      // Reached only when read returns without throwing.
      ADD_FAILURE() << "accepted";
    } catch (const LevelsError& e) {
      EXPECT_EQ(e.file(), "test-levels.xml");
      EXPECT_EQ(e.line(), c.line) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.problem), std::string::npos) << e.what();
      // Searching backwards from position 0 can match only at the very start, so this checks the
      // prefix, such as "test-levels.xml:4: ".
      EXPECT_EQ(std::string(e.what()).rfind("test-levels.xml:" + std::to_string(c.line) + ": ", 0), 0u)
          << e.what();
    }
  }
}

TEST(LevelsReader, NamesTheFileItRead) {
  std::string path = FROSTPOP_CORE_FIXTURES "/levels-no-weather.xml";
  try {
    LevelsReader::readFile(path);
    ADD_FAILURE() << "accepted";
  } catch (const LevelsError& e) {
    // Here the whole message is compared, so its exact wording counts, including the path as it
    // was passed in.
    EXPECT_EQ(std::string(e.what()), path + ":6: level \"l2\" has no weather");
  }
  // A file that cannot be opened raises the same type as a broken one, so a caller needs one catch
  // for both.
  EXPECT_THROW(LevelsReader::readFile(FROSTPOP_CORE_FIXTURES "/no-such-file.xml"), LevelsError);
}

TEST(LevelsReader, AcceptsWhatTheFormAllows) {
  // Declaration, comments, children in any order, empty values, nested and bonus levels.
  std::string text = "<?xml version=\"1.0\"?>\n<!-- levels -->\n<levels>\n" + level("l2") +
                     level("l1",
                           "<weather><forecast><temperature>-1</temperature><percent/></forecast></weather>"
                           "<balls><count></count><match>-1</match></balls><walkthrough>45s</walkthrough>") +
                     "<group>" + level("l9") + "</group>" + level("b6") + "</levels>";
  // Only normal levels directly below the root must be numbered without gaps: l2 may come before
  // l1, while the nested l9 and the bonus level b6 need no predecessors and are left out of the
  // total of 2.
  auto levels = LevelsReader::read(text, "ok.xml");
  EXPECT_EQ(levels->totalLevels(), 2u);
  // Its <count> element is there but empty, which reads as 0.
  EXPECT_EQ(levels->balls("l1"), 0u);
  EXPECT_EQ(levels->balls("l9"), 10u);
}

}  // namespace

namespace {

// The game's own document, found where the game finds it, whatever folder the test runs from.
TEST(LevelsReader, TheShippedDocumentReads) {
  const auto document = rt::AssetLocator::find("levels/levels.xml");
  const std::string searched = gameassets::searched();
  // ASSERT leaves the test here, before the empty result would be dereferenced.
  ASSERT_TRUE(document) << "the levels document levels/levels.xml is in none of the asset folders:"
                        << searched;
  auto levels = LevelsReader::readFile(*document);
  // Without this a total of 0 would skip the loop and pass unnoticed.
  EXPECT_GE(levels->totalLevels(), 1u);
  for (uint32_t n = 1; n <= levels->totalLevels(); ++n) {
    std::string name = "l" + std::to_string(n);
    // Exactly one element per name rules out both a gap and a duplicate.
    EXPECT_EQ(levels->config(name).size(), 1u) << name;
    EXPECT_GT(levels->balls(name), 0u) << name;
  }
}

}  // namespace
