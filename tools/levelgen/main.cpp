// frostpop-levelgen: turns the level sources into the LevelsClip clip library.
//
//   frostpop-levelgen --out FILE [--levels-doc levels.xml] [--summary] SOURCE.lvl...
//
// Refuses (exit 1, nothing written) when any source breaks a rule; see docs/level-sources.md.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <vector>

#include "Diagnostics.hpp"
#include "LayoutWriter.hpp"
#include "LevelChecker.hpp"
#include "LevelParser.hpp"
#include "LevelSetChecker.hpp"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes as they are, line ends included. An empty file is a success with
// empty text; text is left alone when the file does not open.
bool readFile(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  text = s.str();
  return true;
}

void printSummary(const LevelSource& level) {
  std::map<char, int> colours;
  int stars = 0;
  double lowest = 0;
  for (const SourceBall& b : level.balls) {
    if (b.star)
      ++stars;
    else
      ++colours[static_cast<char>(std::tolower(b.letter))];
    // y grows downward, so the largest bottom edge is the lowest point; stars count as well.
    lowest = std::max(lowest, b.y + layout::kBallRadius);
  }
  std::cout << level.name << ": " << level.balls.size() - stars << " balls (";
  bool first = true;
  for (auto& [c, n] : colours) {
    std::cout << (first ? "" : " ") << c << n;
    first = false;
  }
  // Largest group of one colour already touching: a shot that joins it breaks it all.
  size_t largest = 0;
  // Flood fill over balls of one colour. The reach is 2.3 * 16 = 36.8 px: touching neighbours lie
  // 32 px apart, the next nearest places on the hex grid about 55, so only touching balls join.
  std::vector<bool> seen(level.balls.size(), false);
  for (size_t i = 0; i < level.balls.size(); ++i) {
    if (seen[i] || level.balls[i].star) continue;
    std::vector<size_t> stack{i};
    // Marked when pushed, not when popped, so a ball near several members enters the stack once
    // and is counted once.
    seen[i] = true;
    size_t size = 0;
    while (!stack.empty()) {
      size_t a = stack.back();
      stack.pop_back();
      ++size;
      for (size_t j = 0; j < level.balls.size(); ++j) {
        const SourceBall &p = level.balls[a], &q = level.balls[j];
        if (!seen[j] && !q.star && p.color == q.color &&
            std::hypot(p.x - q.x, p.y - q.y) < layout::kBallGlueReach * layout::kBallRadius) {
          seen[j] = true;
          stack.push_back(j);
        }
      }
    }
    largest = std::max(largest, size);
  }
  std::cout << "), largest group " << largest << ", " << stars << " stars, " << level.glue.size() << " glue, "
            << level.ropes.size() << " ropes, " << level.boxes.size() << " boxes, " << level.walls.size() - 3
            << " walls, lowest y " << lowest << "\n";
}

}  // namespace

int main(int argc, char** argv) {
  std::string out, levelsDoc;
  bool summary = false;
  std::vector<std::string> sources;
  // An option that takes a value consumes the next argument. As the last argument, --out or
  // --levels-doc has no value and ends as an unknown option.
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--out" && i + 1 < argc)
      out = argv[++i];
    else if (a == "--levels-doc" && i + 1 < argc)
      levelsDoc = argv[++i];
    else if (a == "--summary")
      summary = true;
    else if (!a.empty() && a[0] == '-') {
      std::cerr << "frostpop-levelgen: unknown option " << a << "\n";
      return 2;
    } else
      sources.push_back(a);
  }
  if (sources.empty()) {
    std::cerr << "usage: frostpop-levelgen --out FILE [--levels-doc levels.xml] [--summary] SOURCE.lvl...\n";
    return 2;
  }

  Diagnostics diagnostics;
  std::vector<LevelSource> levels;
  LevelParser parser(diagnostics);
  LevelChecker checker(diagnostics);
  for (const std::string& path : sources) {
    std::string text;
    if (!readFile(path, text)) {
      // The level stays out of levels, so the set checks below can report it too, for example as a
      // gap in the numbering.
      diagnostics.error(path, 0, "cannot read the level source");
      continue;
    }
    // The count before parsing tells whether this source added errors. A level with syntax errors
    // may be incomplete, so it skips the single-level check but still joins the set, where its
    // name and number count.
    size_t before = diagnostics.errorCount();
    LevelSource level = parser.parse(fs::path(path).stem().string(), path, text);
    if (diagnostics.errorCount() == before) checker.check(level);
    levels.push_back(std::move(level));
  }
  LevelSetChecker setChecker(diagnostics);
  setChecker.checkSet(levels);
  if (!levelsDoc.empty()) {
    std::string text;
    if (readFile(levelsDoc, text))
      setChecker.checkDocument(levelsDoc, text, levels);
    else
      diagnostics.error(levelsDoc, 0, "cannot read the levels document");
  }
  diagnostics.print(std::cerr);
  if (summary)
    for (const LevelSource& level : levels) printSummary(level);
  if (diagnostics.hasErrors()) {
    std::cerr << "frostpop-levelgen: " << diagnostics.errorCount() << " error(s); no layout written\n";
    return 1;
  }
  // Without --out the run only checks, and returns 0 when no error was found.
  if (!out.empty()) {
    fs::path target(out);
    if (target.has_parent_path()) fs::create_directories(target.parent_path());
    // Written beside the target and then renamed over it, so a failure the stream reports leaves
    // the old file in place. The inner block ends the stream's life, which closes the file before
    // the rename.
    fs::path temp = target;
    temp += ".tmp";
    {
      std::ofstream file(temp, std::ios::binary | std::ios::trunc);
      file << LayoutWriter::write(levels);
      if (!file) {
        std::cerr << "frostpop-levelgen: cannot write " << temp << "\n";
        return 1;
      }
    }
    fs::rename(temp, target);
  }
  return 0;
}
