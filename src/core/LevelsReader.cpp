/*
 * Turns the text of a levels document into a Levels object, or throws LevelsError at the first
 * problem. readFile loads the bytes and hands them to read, which parses them, runs FormCheck over
 * the tree and then moves the document into the result. The check takes the root first, then every
 * level however deeply nested, then the numbering of the normal levels. Byte offsets from the
 * parser become line numbers by counting newlines in the same text.
 */
#include "core/LevelsReader.hpp"

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "core/LevelText.hpp"
#include "core/LevelsError.hpp"

namespace {

// Checks the form of one parsed document; every problem is reported with its line.
class FormCheck {
 public:
  // The text is held as a view, so the caller's buffer has to outlive the check.
  FormCheck(std::string_view text, std::string file) : text_(text), file_(std::move(file)) {}

  unsigned lineAt(std::ptrdiff_t offset) const {
    if (offset < 0) return 0;
    auto end = text_.begin() + std::min<std::ptrdiff_t>(offset, static_cast<std::ptrdiff_t>(text_.size()));
    return 1 + static_cast<unsigned>(std::count(text_.begin(), end, '\n'));
  }
  unsigned lineOf(pugi::xml_node n) const { return lineAt(n.offset_debug()); }

  [[noreturn]] void fail(pugi::xml_node at, const std::string& problem) const {
    throw LevelsError(file_, lineOf(at), problem);
  }
  [[noreturn]] void failAt(std::ptrdiff_t offset, const std::string& problem) const {
    throw LevelsError(file_, lineAt(offset), problem);
  }

  void run(const pugi::xml_document& doc) {
    pugi::xml_node root = doc.document_element();
    if (!root) failAt(0, "the document has no root element");
    if (std::string_view(root.name()) != "levels")
      fail(root, "the root element is <" + std::string(root.name()) + ">, not <levels>");

    struct Walker : pugi::xml_tree_walker {
      FormCheck* check;
      bool for_each(pugi::xml_node& n) override {
        if (n.type() == pugi::node_element && std::string_view(n.name()) == "level") check->level(n);
        return true;
      }
    } walker;
    walker.check = this;
    root.traverse(walker);

    normalLevels(root);
  }

 private:
  void level(pugi::xml_node level) {
    pugi::xml_attribute nameAttr = level.attribute("name");
    if (!nameAttr) fail(level, "a level has no name attribute");
    std::string name = nameAttr.value();
    if (name.empty()) fail(level, "a level has an empty name");
    std::string which = "level \"" + name + "\"";

    // emplace leaves an existing entry alone, so on a duplicate name seen still holds the line of
    // the first level.
    auto [seen, fresh] = names_.emplace(name, lineOf(level));
    if (!fresh)
      fail(level,
           "two levels are named \"" + name + "\" (the other at line " + std::to_string(seen->second) + ")");

    pugi::xml_node weather = level.child("weather");
    if (!weather) fail(level, which + " has no weather");
    if (!weather.child("forecast")) fail(weather, which + " has a weather without a forecast");

    number(level, "balls/count", which, &LevelText::isUnsigned, "an unsigned whole number");
    number(level, "balls/set", which, &LevelText::isUnsigned, "an unsigned whole number");
    number(level, "balls/match", which, &LevelText::isWhole, "a whole number");
    number(level, "gravity", which, &LevelText::isReal, "a number");
    for (pugi::xml_node forecast : weather.children("forecast")) {
      number(forecast, "temperature", which + " forecast", &LevelText::isReal, "a number");
      number(forecast, "percent", which + " forecast", &LevelText::isUnsigned, "an unsigned whole number");
    }
  }

  void number(pugi::xml_node node, const char* path, const std::string& which,
              bool (*isForm)(std::string_view), const char* form) {
    pugi::xml_node value = node.first_element_by_path(path);
    // An absent element passes, as LevelText reads it as 0.
    if (!value) return;
    std::string text = value.child_value();
    if (!isForm(text)) fail(value, which + ": <" + path + "> holds \"" + text + "\", which is not " + form);
  }

  // The level map and the progress rules walk l1, l2, ... up to the number of normal levels.
  void normalLevels(pugi::xml_node root) {
    std::map<uint32_t, pugi::xml_node> numbers;
    for (pugi::xml_node level : root.children("level")) {
      std::string name = level.attribute("name").value();
      if (!Levels::isNormal(name)) continue;
      uint32_t n = Levels::getNumber(name);
      // Rebuilding the name from its number admits one spelling: l07 gives 7, and "l7" differs
      // from "l07"; "lx" gives 0.
      if (n == 0 || name != "l" + std::to_string(n))
        fail(level, "level \"" + name + "\" begins with l but is not l followed by a number from 1");
      // Names are unique and have one spelling by now, so no number comes twice.
      numbers.emplace(n, level);
    }
    if (numbers.empty()) fail(root, "the document has no normal level (l1, l2, ...)");
    uint32_t expect = 1;
    // The map yields the numbers in rising order, so the levels may stand in any order in the
    // document. With l1, l2 and l4, n is 4 while expect is 3, and l3 is reported as missing.
    for (auto& [n, level] : numbers) {
      if (n != expect)
        fail(level, "the normal levels have a gap: level \"l" + std::to_string(expect) +
                        "\" is missing below \"l" + std::to_string(n) + "\"");
      ++expect;
    }
  }

  std::string_view text_;
  std::string file_;
  std::map<std::string, unsigned> names_;
};

}  // namespace

std::shared_ptr<Levels> LevelsReader::read(std::string_view text, const std::string& file) {
  auto doc = std::make_unique<pugi::xml_document>();
  pugi::xml_parse_result parsed =
      doc->load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
  FormCheck check(text, file);
  // Tested before run, because a failed parse can leave a partial tree.
  if (!parsed)
    check.failAt(parsed.offset, std::string("the document does not parse: ") + parsed.description());
  check.run(*doc);
  return std::make_shared<Levels>(std::move(doc));
}

std::shared_ptr<Levels> LevelsReader::readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw LevelsError(path.string(), 0, "the levels document cannot be opened");
  std::stringstream text;
  text << in.rdbuf();
  // The temporary string lives until read returns, which covers the view held by the check.
  return read(text.str(), path.string());
}
