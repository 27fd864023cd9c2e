/*
 * Feeds faulty clip XML to the library and checks the errors it returns. A table of small
 * documents, each with one expected fault, runs through a single parameterised test that compares
 * file, line, element and message. The separate tests cover several faults in one document, a file
 * that cannot be read, the shortened summary and very deep nesting.
 */
#include <gtest/gtest.h>

#include "platform/library/ClipLibrary.hpp"

using namespace rt;

// One faulty document and the first error expected from it. The line counts from 1 within xml, and
// element is empty where the fault belongs to no element.
struct ErrorCase {
  const char* what;
  const char* xml;
  int line;
  const char* element;
  const char* message;  // a part of the message
};

class LoaderError : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(LoaderError, NamesFileLineAndElement) {
  const auto& c = GetParam();
  ClipLibrary lib;
  auto result = lib.loadString(c.xml, "broken.xml");
  // Has to stop the test here, since front() on an empty error list is undefined.
  ASSERT_FALSE(result.ok()) << c.what;
  const LoadError& e = result.errors.front();
  EXPECT_EQ(e.file, "broken.xml") << c.what;
  EXPECT_EQ(e.line, c.line) << c.what;
  EXPECT_EQ(e.element, c.element) << c.what;
  EXPECT_NE(e.message.find(c.message), std::string::npos) << c.what << ": " << e.text();
  // The combined message must also carry the place as file:line, for example broken.xml:3.
  EXPECT_NE(result.message().find("broken.xml:" + std::to_string(c.line)), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LoaderError,
    ::testing::Values(
        ErrorCase{"unsupported element",
                  "<library>\n<clip class='A'>\n<image href='x.png'/>\n</clip>\n</library>", 3, "image",
                  "unsupported element"},
        ErrorCase{"bad path data", "<library>\n<clip class='A'>\n  <path d='M 0 0 L 10'/>\n</clip></library>",
                  3, "path", "path data"},
        ErrorCase{"unknown gradient",
                  "<library><clip class='A'>\n\n<circle r='3' fill='url(#nope)'/></clip></library>", 3,
                  "circle", "unknown gradient #nope"},
        ErrorCase{"unknown placed class",
                  "<library>\n<clip class='A'>\n<place class='Missing'/>\n</clip></library>", 3, "place",
                  "unknown class \"Missing\""},
        ErrorCase{"placing itself",
                  "<library>\n<clip class='A'><place class='B'/></clip>\n<clip class='B'><place "
                  "class='A'/></clip></library>",
                  3, "place", "placing itself"},
        ErrorCase{"duplicate class", "<library>\n<clip class='A'/>\n<clip class='A'/>\n</library>", 3, "clip",
                  "already defined at broken.xml:2"},
        ErrorCase{
            "keys out of order",
            "<library><clip class='A'><layer>\n<key frame='5'/>\n<key frame='2'/></layer></clip></library>",
            3, "key", "rising frame numbers"},
        ErrorCase{"unknown ease",
                  "<library><clip class='A'><layer>\n<key frame='1' ease='wobbly'/></layer></clip></library>",
                  2, "key", "unknown ease"},
        ErrorCase{"bad colour",
                  "<library><clip class='A'>\n<rect width='1' height='1' fill='#12345'/></clip></library>", 2,
                  "rect", "bad colour"},
        ErrorCase{"unsupported attribute",
                  "<library><clip class='A'>\n<circle r='2' filter='url(#f)'/></clip></library>", 2, "circle",
                  "unsupported attribute filter"},
        ErrorCase{"bad number",
                  "<library><clip class='A'>\n<place class='A2' x='ten'/></clip><clip class='A2'/></library>",
                  2, "place", "bad number in x"},
        ErrorCase{"bad tint",
                  "<library><clip class='A'>\n<place class='A2' tint='red-ish'/></clip><clip "
                  "class='A2'/></library>",
                  2, "place", "bad tint"},
        ErrorCase{"frame 0", "<library><clip class='A'>\n<label frame='0' name='x'/></clip></library>", 2,
                  "label", "frame number from 1"},
        ErrorCase{"malformed XML", "<library>\n<clip class='A'>\n</library>", 3, "", "XML"},
        ErrorCase{"wrong root", "\n<clips/>", 2, "clips", "root element"},
        ErrorCase{"content beside layers",
                  "<library><clip class='A'><layer><key frame='1'/></layer>\n<rect width='2' "
                  "height='2'/></clip></library>",
                  2, "rect", "inside <layer><key>"}));

TEST(LoaderError, EveryFaultIsReportedAndGoodClassesStillLoad) {
  ClipLibrary lib;
  auto result = lib.loadString(
      "<library>\n<clip class='Good'><circle r='1'/></clip>\n<clip class='Bad'><blob/></clip>\n"
      "<clip class='Worse'><circle r='x'/></clip></library>",
      "mixed.xml");
  // One error for each bad clip: the first does not end the load, and Good, defined before both,
  // stays usable.
  ASSERT_EQ(result.errors.size(), 2u) << result.message();
  EXPECT_EQ(result.errors[0].line, 3);
  EXPECT_EQ(result.errors[1].line, 4);
  EXPECT_TRUE(lib.hasClass("Good"));
}

TEST(LoaderError, UnreadableFileIsNamed) {
  ClipLibrary lib;
  // A file that cannot be opened comes back as a failed result whose message holds the full path.
  auto result = lib.loadFiles({"/nonexistent/clips/menu.xml"});
  ASSERT_FALSE(result.ok());
  EXPECT_NE(result.message().find("/nonexistent/clips/menu.xml"), std::string::npos);
}

TEST(LoaderError, MessageShowsTheFirstFaultsAndCountsTheRest) {
  std::string xml = "<library><clip class='A'>";
  // Each repeated place is a fault of its own, so one clip yields 45 errors.
  for (int i = 0; i < 45; ++i) xml += "<place class='Missing'/>";
  xml += "</clip></library>";
  ClipLibrary lib;
  auto result = lib.loadString(xml, "many.xml");
  EXPECT_EQ(result.errors.size(), 45u);
  // The error list keeps all 45, but the message spells out 40 and sums up the remaining 5.
  EXPECT_NE(result.message().find("... and 5 more"), std::string::npos);
}

TEST(LoaderError, DeeplyNestedGroupsAreRefused) {
  std::string xml = "<library><clip class='A'>";
  // Every group is closed again below, so the XML is well formed and depth alone makes the load
  // fail.
  for (int i = 0; i < 200; ++i) xml += "<g>";
  xml += "<circle r='1'/>";
  for (int i = 0; i < 200; ++i) xml += "</g>";
  xml += "</clip></library>";
  ClipLibrary lib;
  auto result = lib.loadString(xml, "deep.xml");
  ASSERT_FALSE(result.ok());
  EXPECT_NE(result.errors[0].message.find("nested deeper"), std::string::npos);
}
