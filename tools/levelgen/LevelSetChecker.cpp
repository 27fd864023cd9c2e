/*
 * Collects problems across all levels and reports them to the shared diagnostics, going on after a
 * bad level. One pass compares the sources with each other by name, by a text key of their layout
 * and by number. The other parses the levels document, checks the fields of its entries, then
 * matches names in both directions. Only a document that does not parse, or has another root, ends
 * that pass early.
 */
#include "LevelSetChecker.hpp"

#include <cmath>
#include <cstdlib>
#include <map>
#include <pugixml.hpp>
#include <set>
#include <sstream>

namespace {

// Two levels count as alike when this key matches. The name, file, source lines and colour field
// stay out of it, but the case of a ball's letter counts. Items go in as stored, so the same walls
// in another order give another key. Coordinates take the stream's default six significant digits:
// 85.712812921 becomes 85.7128.
std::string canonical(const LevelSource& level) {
  std::ostringstream s;
  for (const SourceWall& w : level.walls)
    s << "w" << w.x1 << "," << w.y1 << "," << w.x2 << "," << w.y2 << "," << w.thickness;
  for (const SourceGlue& g : level.glue) s << "g" << g.x << "," << g.y;
  for (const SourceBall& b : level.balls) s << "b" << b.letter << b.x << "," << b.y;
  for (const SourceRope& r : level.ropes) s << "r" << r.anchorX << "," << r.anchorY << "," << r.ball;
  for (const SourceBox& b : level.boxes) s << "x" << b.kind << b.x << "," << b.y;
  return s.str();
}

// The end pointer must reach the last character, so "0.5x" fails, and strtod's "inf" and "nan"
// fall to the finite test. value is written on success alone.
bool isNumber(const std::string& text, double* value = nullptr) {
  if (text.empty()) return false;
  char* end = nullptr;
  double v = std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size() || !std::isfinite(v)) return false;
  if (value) *value = v;
  return true;
}

bool isDigits(const std::string& text, size_t from, size_t to) {
  // An empty range is no number; this is what refuses "m30s" and "1ms".
  if (from >= to) return false;
  for (size_t i = from; i < to; ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  return true;
}

bool isWhole(const std::string& text) { return isDigits(text, 0, text.size()); }

// l or b, then a number without leading zero.
bool isLevelName(const std::string& name) {
  return name.size() >= 2 && (name[0] == 'l' || name[0] == 'b') && name[1] != '0' &&
         isDigits(name, 1, name.size());
}

// Whole minutes and "m" (left out below a minute), then whole seconds and "s": 1m30s, 45s.
bool isWalkthroughTime(const std::string& text) {
  if (text.size() < 2 || text.back() != 's') return false;
  size_t m = text.find('m');
  if (m == std::string::npos) return isDigits(text, 0, text.size() - 1);
  // For 1m30s, m is 1, so the ranges are [0,1) and [2,4). A leading zero is refused, so 0m45s must
  // be written 45s.
  return text[0] != '0' && isDigits(text, 0, m) && isDigits(text, m + 1, text.size() - 1);
}

}  // namespace

void LevelSetChecker::checkSet(const std::vector<LevelSource>& levels) {
  std::map<std::string, const LevelSource*> byName;
  std::map<std::string, const LevelSource*> byLayout;
  std::set<long> numbers;
  for (const LevelSource& level : levels) {
    if (!isLevelName(level.name))
      diagnostics_.error(level.file, 0, "a level source is named l or b and its number: l1.lvl, l2.lvl, ...");
    if (byName.count(level.name))
      diagnostics_.error(level.file, 0,
                         "level " + level.name + " comes twice (also " + byName[level.name]->file + ")");
    byName[level.name] = &level;
    // Only l levels are checked for gaps, not b levels. The set sorts the numbers and drops
    // repeats, so a level given twice does not upset the count below.
    if (level.name.size() > 1 && level.name[0] == 'l') numbers.insert(std::atol(level.name.c_str() + 1));
    std::string key = canonical(level);
    if (byLayout.count(key))
      diagnostics_.error(level.file, 0,
                         "level " + level.name + " is the same layout as " + byLayout[key]->name);
    else
      byLayout[key] = &level;
  }
  long expected = 1;
  // With 1, 2 and 4, the third step finds 4 where 3 is expected and reports l3. It stops there, as
  // every later number would differ too.
  for (long n : numbers) {
    if (n != expected) {
      diagnostics_.error(
          "", 0, "the levels are numbered without a gap: l" + std::to_string(expected) + " is missing");
      break;
    }
    ++expected;
  }
}

void LevelSetChecker::checkDocument(const std::string& path, const std::string& text,
                                    const std::vector<LevelSource>& levels) {
  pugi::xml_document doc;
  pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
  auto lineOf = [&](ptrdiff_t offset) {
    int line = 1;
    for (ptrdiff_t i = 0; i < offset && i < static_cast<ptrdiff_t>(text.size()); ++i) line += text[i] == '\n';
    return line;
  };
  if (!parsed) {
    diagnostics_.error(path, lineOf(parsed.offset),
                       std::string("the levels document does not parse: ") + parsed.description());
    return;
  }
  pugi::xml_node root = doc.child("levels");
  if (!root) {
    diagnostics_.error(path, 1, "the levels document's root is 'levels'");
    return;
  }
  std::set<std::string> sources;
  for (const LevelSource& l : levels) sources.insert(l.name);
  std::set<std::string> seen;
  for (pugi::xml_node level : root.children("level")) {
    int line = lineOf(level.offset_debug());
    std::string name = level.attribute("name").value();
    auto fail = [&](const std::string& m) { diagnostics_.error(path, line, "level " + name + ": " + m); };
    if (name.empty()) {
      diagnostics_.error(path, line, "a level without a name");
      continue;
    }
    if (!seen.insert(name).second) fail("comes twice");
    if (!sources.count(name)) fail("has no level source");
    // pugixml answers a lookup on a missing node with an empty node and empty text, so an entry
    // without balls needs no test of its own: the empty strings fail the checks below.
    pugi::xml_node balls = level.child("balls");
    std::string count = balls.child_value("count"), set = balls.child_value("set"),
                match = balls.child_value("match");
    if (!isWhole(count) || std::atol(count.c_str()) == 0) fail("balls/count must be a whole number above 0");
    if (!isWhole(set)) fail("balls/set (the colour seed) must be a whole number");
    if (match != "3") fail("balls/match is 3");
    if (level.child("gravity")) {
      double g = 0;
      if (!isNumber(level.child_value("gravity"), &g) || g == 0)
        fail("gravity, when given, is a number other than 0");
    }
    pugi::xml_node weather = level.child("weather");
    if (!weather.child("forecast")) fail("needs weather with at least one forecast");
    for (pugi::xml_node f : weather.children("forecast")) {
      double t = 0;
      std::string percent = f.child_value("percent");
      if (!isNumber(f.child_value("temperature"), &t) || t < -1 || t > 1)
        fail("a forecast's temperature lies between -1 and 1");
      if (!isWhole(percent) || std::atol(percent.c_str()) > 100) fail("a forecast's percent is 0 to 100");
    }
    if (!isWalkthroughTime(level.child_value("walkthrough")))
      fail("walkthrough is a time such as 1m30s or 45s");
  }
  for (const LevelSource& l : levels)
    if (!seen.count(l.name)) diagnostics_.error(l.file, 0, "level " + l.name + " is missing from " + path);
}
