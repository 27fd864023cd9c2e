// frostpop-bot: plays levels of the game on the headless host through the real play screen.
//
//   frostpop-bot --level NAME [--seed N] [--set N] [--count N] [--runs N] [--boosters N] [--aim-error N]
//   [--verbose] frostpop-bot --sweep [--runs N] [--levels l1,l2,...] [--count N] [--aim-error N] [--table
//   FILE] [--same-set]
//
// Common options: --levels-doc FILE (the levels document; default the shipped one), --size WxH
// (the screen, default 584x853), --check-frames N (every N-th frame drawn by its changes checked
// against a whole redraw; default FROSTPOP_CHECK_FRAMES, else off).
// A run is repeatable: the same level, seed and colour seed give the same game.
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "LevelRun.hpp"

namespace {

// The caller picks the stream: standard output when help was asked for, the error stream when the
// arguments were wrong.
void usage(std::ostream& out) {
  out << "usage: frostpop-bot --level NAME [--seed N] [--set N] [--count N] [--runs N] [--boosters N] "
         "[--aim-error N] [--verbose]\n"
         "       frostpop-bot --sweep [--runs N] [--levels l1,l2,...] [--count N] [--table FILE] "
         "[--same-set]\n"
         "options: --levels-doc FILE   the levels document (default: the shipped one)\n"
         "         --size WxH          the screen the game is drawn on (default 584x853)\n"
         "         --check-frames N    draw every frame and check every N-th against a whole redraw\n"
         "                             (default: FROSTPOP_CHECK_FRAMES, else off); a difference\n"
         "                             is logged and makes the exit status 1\n"
         "Run k of --runs uses seed k (or --seed + k - 1) and, unless --same-set, the level's colour\n"
         "seed plus k - 1. --count replaces the levels' ball counts. --table writes the sweep's\n"
         "markdown table to FILE. --aim-error N shoots up to N degrees off the chosen direction.\n"
         "\"needed\" is the smallest ball count that would have won the run.\n";
}

// Takes plain digits only, so a sign, a space or a decimal point is refused before stoul could
// accept part of the text. On refusal `out` keeps its value.
bool number(const std::string& text, std::uint32_t& out) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
  out = static_cast<std::uint32_t>(std::stoul(text));
  return true;
}

// Splits at the first x: "800x600" gives 800 and 600, while "800x" fails on the empty half and
// "800x600x2" on the second x. Width and height are written only once both have passed, so a
// refused size leaves the defaults alone.
bool size(const std::string& text, int& width, int& height) {
  const auto x = text.find('x');
  std::uint32_t w = 0, h = 0;
  if (x == std::string::npos || !number(text.substr(0, x), w) || !number(text.substr(x + 1), h)) return false;
  if (w < 1 || h < 1 || w > 8192 || h > 8192) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

// Empty parts are dropped: "l1,,l2," gives l1 and l2, and a lone comma gives an empty list, which
// a sweep takes as all levels.
std::vector<std::string> split(const std::string& text) {
  std::vector<std::string> out;
  std::stringstream in(text);
  for (std::string part; std::getline(in, part, ',');)
    if (!part.empty()) out.push_back(part);
  return out;
}

// Works on its own copy, so the caller's order survives the sort. An even count averages the
// middle two, so 2 and 5 give 3.5; an empty list gives 0.
double median(std::vector<std::uint32_t> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

// Names the seed and any colour seed or offset first, since these are what is needed to repeat the
// run; parts that are zero or unset are left out.
std::string describe(const BotReport& r, const BotOptions& run) {
  std::ostringstream line;
  line << r.level << " seed " << run.seed;
  if (run.colorSet) line << " set " << *run.colorSet;
  if (run.setOffset) line << " set+" << run.setOffset;
  line << ": ";
  if (r.won)
    line << "won, " << r.ballsLeft << " balls left of " << r.ballCount << " (gold " << r.goldScore << ", "
         << (r.gold ? "reached" : "missed") << "), " << r.ballsNeeded << " needed";
  else
    line << "lost (" << r.reason << ")";
  line << ", " << r.shots << " shots";
  if (r.starsPicked) line << ", " << r.starsPicked << " stars";
  if (r.boostersUsed) line << ", " << r.boostersUsed << " boosters";
  if (r.framesDiffering) line << ", " << r.framesDiffering << " frames differed from a whole redraw";
  return line.str();
}

}  // namespace

// Reads the arguments into one set of options, settles the list of levels, plays every level
// `runs` times on a copy of those options, then prints the summary. Exit status 2 means bad usage;
// 1 means a lost run, a differing frame, no levels or an unwritable table.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  BotOptions options;
  bool sweep = false, verbose = false, sameSet = false, levelGiven = false;
  std::uint32_t runs = 1, seed = 1;
  std::vector<std::string> levels;
  std::string table;
  std::filesystem::path doc = LevelRun::defaultLevelsDoc();
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument as the option's value and moves `i` past it. `a` was bound before
    // that move, so it still names the option.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    std::string v;
    std::uint32_t n = 0;
    // Each branch tests the name, the value and its range in one condition. An option with a
    // missing or bad value therefore matches no branch and falls through to the error at the end:
    // "--runs 0" is reported as a bad '--runs'.
    if (a == "--level" && value(v)) {
      options.level = v;
      levelGiven = true;
    } else if (a == "--seed" && value(v) && number(v, n)) {
      seed = n;
    } else if (a == "--set" && value(v) && number(v, n)) {
      options.colorSet = n;
    } else if (a == "--runs" && value(v) && number(v, n) && n > 0) {
      runs = n;
    } else if (a == "--aim-error" && value(v) && number(v, n)) {
      options.aimError = static_cast<int>(n);
    } else if (a == "--count" && value(v) && number(v, n) && n > 0) {
      options.ballCount = n;
    } else if (a == "--boosters" && value(v) && number(v, n)) {
      options.boosters = n;
    } else if (a == "--size" && value(v) && size(v, options.screenWidth, options.screenHeight)) {
      // the screen is set
    } else if (a == "--check-frames" && value(v) && number(v, n) && n <= 1000000) {
      options.checkFrames = static_cast<int>(n);
    } else if (a == "--levels" && value(v)) {
      levels = split(v);
    } else if (a == "--levels-doc" && value(v)) {
      doc = v;
    } else if (a == "--table" && value(v)) {
      table = v;
    } else if (a == "--sweep") {
      sweep = true;
    } else if (a == "--same-set") {
      sameSet = true;
    } else if (a == "--verbose") {
      verbose = true;
    } else if (a == "--help" || a == "-h") {
      usage(std::cout);
      return 0;
    } else {
      std::cerr << "frostpop-bot: bad argument '" << a << "'\n";
      usage(std::cerr);
      return 2;
    }
  }
  // The options carry a default level, but a single run must name one, so that a bare call shows
  // the usage instead of playing.
  if (!sweep && !levelGiven) {
    usage(std::cerr);
    return 2;
  }
  if (verbose) options.log = [](const std::string& line) { std::cout << "  " << line << "\n"; };
  if (sweep && levels.empty()) levels = LevelRun::levelNames(doc);
  // Outside a sweep the one named level replaces whatever --levels gave.
  if (!sweep) levels = {options.level};
  if (levels.empty()) return 1;

  // `left` gets an entry for every run, 0 for a loss, but `needed` only for wins. Runs ending with
  // 5 left, a loss and 3 left give a median of 3 balls left, while the balls needed come from two
  // runs.
  struct Row {
    std::string level;
    std::uint32_t wins = 0, runs = 0, golds = 0, ballCount = 0, goldScore = 0;
    std::vector<std::uint32_t> left, needed;
  };
  std::vector<Row> rows;
  bool allWon = true;
  std::uint64_t framesChecked = 0, framesDiffering = 0;
  for (const std::string& level : levels) {
    Row row;
    row.level = level;
    for (std::uint32_t k = 0; k < runs; ++k) {
      BotOptions run = options;
      run.level = level;
      run.seed = seed + k;
      // Seed and colour offset move together: --seed 5 --runs 3 plays seeds 5, 6 and 7 with
      // offsets 0, 1 and 2. With --same-set only the seed changes, so the colour seed stays the
      // same.
      run.setOffset = (sweep || runs > 1) && !sameSet ? k : 0;
      const BotReport r = LevelRun::play(run, doc);
      std::cout << describe(r, run) << std::endl;
      framesChecked += r.framesChecked;
      framesDiffering += r.framesDiffering;
      ++row.runs;
      // Overwritten by each run, so the table shows the last run's values for the level.
      row.ballCount = r.ballCount;
      row.goldScore = r.goldScore;
      if (r.won) {
        ++row.wins;
        row.left.push_back(r.ballsLeft);
        row.needed.push_back(r.ballsNeeded);
        if (r.gold) ++row.golds;
      } else {
        allWon = false;
        row.left.push_back(0);
      }
    }
    rows.push_back(row);
  }

  // A single run outside a sweep has only its own line: no table is printed, and none is written
  // to --table.
  if (sweep || runs > 1) {
    std::ostringstream md;
    md << "| level | balls | wins | median balls left | gold reached | balls needed (median, most) |\n"
          "|---|---|---|---|---|---|\n";
    for (const Row& row : rows) {
      md << "| " << row.level << " | " << row.ballCount << " | " << row.wins << "/" << row.runs << " | "
         << median(row.left) << " | " << row.golds << "/" << row.runs << " (" << row.goldScore << ") | ";
      // With no win there is no largest element to read, so the cell gets a dash.
      if (row.needed.empty())
        md << "- |\n";
      else
        md << median(row.needed) << ", " << *std::max_element(row.needed.begin(), row.needed.end()) << " |\n";
    }
    std::cout << "\n" << md.str();
    if (!table.empty()) {
      std::ofstream out(table);
      out << md.str();
      // A failed open also leaves the stream in a failed state, so this one test covers it too.
      if (!out) {
        std::cerr << "frostpop-bot: cannot write " << table << "\n";
        return 1;
      }
    }
  }
  // Goes to the error stream, keeping standard output to the runs and the table.
  if (framesChecked > 0)
    std::cerr << "frostpop-bot: " << framesChecked << " frames checked against a whole redraw at "
              << options.screenWidth << "x" << options.screenHeight << ", " << framesDiffering
              << " differed\n";
  // One lost run on any level is enough for status 1; a missed gold score is not.
  return allWon && framesDiffering == 0 ? 0 : 1;
}
