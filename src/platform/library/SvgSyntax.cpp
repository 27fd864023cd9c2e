/*
 * Parses the text of SVG attribute values into numbers, paths, matrices and colours. Numbers,
 * lists, path data and transforms are read by a Scanner that moves forward over a view of the
 * text, while colours are cut up by hand and use parseNumber for their rgb() items. Failure is
 * reported through an empty optional or, for path data, through false and a message, and no parser
 * here throws on malformed text itself. Single values must use up their whole text, so trailing
 * characters make them fail.
 */
#include "platform/library/SvgSyntax.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace rt::svg {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Reads numbers and separators off the front of a text.
class Scanner {
 public:
  // Holds a view, so the text must outlive the scanner.
  explicit Scanner(std::string_view s) : s_(s) {}

  void skipSpace() {
    while (pos_ < s_.size() && isSpace(s_[pos_])) ++pos_;
  }
  void skipSeparator() {
    skipSpace();
    // At most one comma is taken. In "1,,2" the second comma is left standing and the next
    // number() fails on it.
    if (pos_ < s_.size() && s_[pos_] == ',') ++pos_;
    skipSpace();
  }
  bool atEnd() {
    // Skipping space here means that a peek() right after a false atEnd() sees a character that is
    // not a space.
    skipSpace();
    return pos_ >= s_.size();
  }
  // The '\0' at the end is no digit, letter or bracket, so callers can test the result without
  // checking for the end first.
  char peek() const { return pos_ < s_.size() ? s_[pos_] : '\0'; }
  char take() { return pos_ < s_.size() ? s_[pos_++] : '\0'; }
  bool startsNumber() {
    skipSpace();
    char c = peek();
    return std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+' || c == '.';
  }
  // Takes the longest number at the front and leaves the rest, so "10-5" reads as 10 and -5, and
  // "1.5.5" as 1.5 and .5. Without any digit the position goes back to the start of the item, and
  // error messages can quote it.
  std::optional<double> number() {
    skipSpace();
    std::size_t start = pos_;
    if (pos_ < s_.size() && (s_[pos_] == '+' || s_[pos_] == '-')) ++pos_;
    bool digits = false;
    while (pos_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[pos_]))) ++pos_, digits = true;
    if (pos_ < s_.size() && s_[pos_] == '.') {
      ++pos_;
      while (pos_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[pos_]))) ++pos_, digits = true;
    }
    if (!digits) {
      pos_ = start;
      return std::nullopt;
    }
    if (pos_ < s_.size() && (s_[pos_] == 'e' || s_[pos_] == 'E')) {
      // An 'e' belongs to the number only if digits follow, with or without a sign. Otherwise the
      // position returns to the 'e': "2em" gives 2 and leaves "em".
      std::size_t save = pos_++;
      if (pos_ < s_.size() && (s_[pos_] == '+' || s_[pos_] == '-')) ++pos_;
      if (pos_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[pos_]))) {
        while (pos_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[pos_]))) ++pos_;
      } else {
        pos_ = save;
      }
    }
    // from_chars: no copy, and a point is a point whatever the process's locale.
    const char* first = s_.data() + start;
    const char* last = s_.data() + pos_;
    // from_chars does not accept a leading plus sign.
    if (*first == '+') ++first;
    double value = 0;
    auto [end, ec] = std::from_chars(first, last, value);
    if (ec == std::errc() && end == last) return value;
    // Out of range: as strtod has it (infinity or zero).
    return std::strtod(std::string(first, last).c_str(), nullptr);
  }
  // An arc flag: a single 0 or 1, which may stand right against the next number.
  std::optional<bool> flag() {
    skipSpace();
    char c = peek();
    if (c != '0' && c != '1') return std::nullopt;
    // Takes a single character, unlike number(). In the arc text "0110" the flags are 0 and 1, and
    // 10 is left as the x of the end point.
    ++pos_;
    return c == '1';
  }
  std::string_view rest() const { return s_.substr(pos_); }
  std::size_t position() const { return pos_; }

 private:
  std::string_view s_;
  std::size_t pos_ = 0;
};

}  // namespace

// The result is a view into the same text, not a copy.
std::string_view trim(std::string_view s) {
  while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
  return s;
}

std::optional<double> parseNumber(std::string_view text) {
  text = trim(text);
  if (text.size() > 2 && text.substr(text.size() - 2) == "px") text.remove_suffix(2);
  Scanner sc(text);
  auto v = sc.number();
  // Anything left over refuses the text: "12px" gives 12, but "12 3" gives nothing.
  if (!v || !sc.atEnd()) return std::nullopt;
  return v;
}

std::optional<double> parseNumberOrPercent(std::string_view text) {
  text = trim(text);
  if (!text.empty() && text.back() == '%') {
    auto v = parseNumber(text.substr(0, text.size() - 1));
    if (!v) return std::nullopt;
    return *v / 100.0;
  }
  return parseNumber(text);
}

std::optional<std::vector<double>> parseNumberList(std::string_view text) {
  std::vector<double> out;
  Scanner sc(text);
  // Empty text gives an empty list, not a failure. A comma after the last number is accepted,
  // because the separator is skipped before the end is tested.
  while (!sc.atEnd()) {
    auto v = sc.number();
    if (!v) return std::nullopt;
    out.push_back(*v);
    sc.skipSeparator();
  }
  return out;
}

// Segments are added to path as they are read, so after a failure it still holds those before the
// fault.
bool parsePathData(std::string_view d, Path& path, std::string& error) {
  Scanner sc(d);
  // Stays set between rounds, so further numbers without a letter repeat the command: "L 1 1 2 2"
  // draws two lines.
  char command = 0;
  Point lastControl;  // for S/s and T/t reflections
  char lastCommand = 0;
  bool any = false;
  auto fail = [&](const std::string& what) {
    error = "path data: " + what + " at \"" + std::string(sc.rest().substr(0, 12)) + "\"";
    return false;
  };
  while (!sc.atEnd()) {
    char c = sc.peek();
    if (std::isalpha(static_cast<unsigned char>(c))) {
      command = sc.take();
      if (std::string_view("MmLlHhVvCcSsQqTtAaZz").find(command) == std::string_view::npos)
        return fail(std::string("unknown command '") + command + "'");
    } else if (!command) {
      return fail("data must start with a command");
    } else if (command == 'M') {
      command = 'L';  // further pairs after a moveto are lines
    } else if (command == 'm') {
      command = 'l';
    } else if (command == 'Z' || command == 'z') {
      // A close reads no numbers, so repeating it here would never move the scanner forward and
      // the loop would not end.
      return fail("numbers after a close");
    }
    if (!any && command != 'M' && command != 'm') return fail("data must start with a moveto");
    any = true;
    bool rel = std::islower(static_cast<unsigned char>(command));
    // Taken before the segment is added, so all pairs of one relative curve count from its start
    // and not from each other. At (10, 10), "c 1 0 2 0 3 0" has its points at (11, 10), (12, 10)
    // and (13, 10).
    Point cur = path.currentPoint();
    auto num = [&]() -> std::optional<double> {
      sc.skipSeparator();
      return sc.number();
    };
    auto pair = [&](Point& p) -> bool {
      auto x = num();
      if (!x) return false;
      auto y = num();
      if (!y) return false;
      p = rel ? Point(cur.x + *x, cur.y + *y) : Point(*x, *y);
      return true;
    };
    char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(command)));
    switch (upper) {
      case 'Z':
        path.close();
        lastControl = path.currentPoint();
        break;
      case 'M': {
        Point p;
        if (!pair(p)) return fail("moveto needs x y");
        path.moveTo(p.x, p.y);
        break;
      }
      case 'L': {
        Point p;
        if (!pair(p)) return fail("lineto needs x y");
        path.lineTo(p.x, p.y);
        break;
      }
      case 'H': {
        auto x = num();
        if (!x) return fail("horizontal lineto needs x");
        path.lineTo(rel ? cur.x + *x : *x, cur.y);
        break;
      }
      case 'V': {
        auto y = num();
        if (!y) return fail("vertical lineto needs y");
        path.lineTo(cur.x, rel ? cur.y + *y : *y);
        break;
      }
      case 'C': {
        Point c1, c2, p;
        if (!pair(c1) || !pair(c2) || !pair(p)) return fail("curveto needs six numbers");
        path.cubicTo(c1.x, c1.y, c2.x, c2.y, p.x, p.y);
        lastControl = c2;
        break;
      }
      case 'S': {
        Point c2, p;
        if (!pair(c2) || !pair(p)) return fail("smooth curveto needs four numbers");
        // The previous control point is mirrored through the current point only after another
        // cubic: from (10, 0) with the last control at (8, 4), the new one is (12, -4). After
        // anything else the current point itself serves. lastCommand is in upper case, so relative
        // commands count too.
        bool smooth = lastCommand == 'C' || lastCommand == 'S';
        Point c1 = smooth ? Point(2 * cur.x - lastControl.x, 2 * cur.y - lastControl.y) : cur;
        path.cubicTo(c1.x, c1.y, c2.x, c2.y, p.x, p.y);
        lastControl = c2;
        break;
      }
      case 'Q': {
        Point q, p;
        if (!pair(q) || !pair(p)) return fail("quadratic curveto needs four numbers");
        path.quadTo(q.x, q.y, p.x, p.y);
        lastControl = q;
        break;
      }
      case 'T': {
        Point p;
        if (!pair(p)) return fail("smooth quadratic curveto needs x y");
        bool smooth = lastCommand == 'Q' || lastCommand == 'T';
        Point q = smooth ? Point(2 * cur.x - lastControl.x, 2 * cur.y - lastControl.y) : cur;
        path.quadTo(q.x, q.y, p.x, p.y);
        // The computed control is kept, so a run of T commands goes on mirroring from one to the
        // next.
        lastControl = q;
        break;
      }
      case 'A': {
        // The values are read in separate statements to fix their order, and checked together
        // below. The end point is read inside that check, after the flags, and only if all the
        // earlier values were found.
        auto rx = num();
        auto ry = num();
        auto rot = num();
        sc.skipSeparator();
        auto large = sc.flag();
        sc.skipSeparator();
        auto sweep = sc.flag();
        Point p;
        if (!rx || !ry || !rot || !large || !sweep || !pair(p))
          return fail("arc needs rx ry rotation flags x y");
        path.arcTo(*rx, *ry, *rot, *large, *sweep, p.x, p.y);
        break;
      }
    }
    lastCommand = upper;
    if (upper != 'C' && upper != 'S' && upper != 'Q' && upper != 'T') lastControl = path.currentPoint();
    sc.skipSeparator();
  }
  return true;
}

std::optional<Matrix> parseTransform(std::string_view text) {
  Matrix result;
  Scanner sc(text);
  while (!sc.atEnd()) {
    std::string name;
    while (std::isalpha(static_cast<unsigned char>(sc.peek()))) name += sc.take();
    sc.skipSpace();
    // The empty name is tested first, so no character is taken in that case.
    if (name.empty() || sc.take() != '(') return std::nullopt;
    std::vector<double> args;
    for (;;) {
      sc.skipSeparator();
      if (sc.peek() == ')') {
        sc.take();
        break;
      }
      // At the end of the text peek() gives '\0' and number() fails, so a missing ")" ends the
      // loop with a refusal.
      auto v = sc.number();
      if (!v) return std::nullopt;
      args.push_back(*v);
    }
    Matrix m;
    auto n = args.size();
    if (name == "matrix" && n == 6) {
      m = Matrix(args[0], args[1], args[2], args[3], args[4], args[5]);
    } else if (name == "translate" && (n == 1 || n == 2)) {
      m = Matrix::translation(args[0], n == 2 ? args[1] : 0);
    } else if (name == "scale" && (n == 1 || n == 2)) {
      // A single factor applies to both axes, while a single translate value leaves y at 0.
      m = Matrix::scaling(args[0], n == 2 ? args[1] : args[0]);
    } else if (name == "rotate" && (n == 1 || n == 3)) {
      m = Matrix::rotationDegrees(args[0]);
      // Moves the centre to the origin, turns, and moves it back, so the centre stays where it is.
      if (n == 3) m = Matrix::translation(args[1], args[2]) * m * Matrix::translation(-args[1], -args[2]);
    } else if (name == "skewX" && n == 1) {
      m = Matrix(1, 0, std::tan(args[0] * 3.14159265358979323846 / 180), 1, 0, 0);
    } else if (name == "skewY" && n == 1) {
      m = Matrix(1, std::tan(args[0] * 3.14159265358979323846 / 180), 0, 1, 0, 0);
    } else {
      // Reached for an unknown name and also for a known one with the wrong number of arguments.
      return std::nullopt;
    }
    // Multiplying on the right keeps the SVG order, where the last transform in the list acts on a
    // point first: "translate(10) scale(2)" takes x = 1 to 12.
    result = result * m;
    sc.skipSeparator();
  }
  return result;
}

std::optional<std::uint32_t> parseColor(std::string_view text) {
  text = trim(text);
  if (text.empty()) return std::nullopt;
  if (text[0] == '#') {
    auto hex = text.substr(1);
    // from_chars would stop at a bad digit and still return the part before it, so every character
    // is checked first.
    for (char c : hex)
      if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
    unsigned v = 0;
    std::from_chars(hex.data(), hex.data() + hex.size(), v, 16);
    if (hex.size() == 6) return v;
    if (hex.size() == 3) {
      unsigned r = (v >> 8) & 0xf, g = (v >> 4) & 0xf, b = v & 0xf;
      // Multiplying by 17 doubles a hex digit: "#f80" has 15, 8 and 0, which become 255, 136 and
      // 0, or 0xff8800.
      return (r * 17u << 16) | (g * 17u << 8) | (b * 17u);
    }
    return std::nullopt;
  }
  if (text.substr(0, 4) == "rgb(" && text.back() == ')') {
    // The prefix and the closing bracket together make at least five characters, so the
    // subtraction cannot wrap.
    auto inner = text.substr(4, text.size() - 5);
    std::vector<double> parts;
    std::size_t start = 0;
    for (int i = 0; i < 3; ++i) {
      std::size_t comma = inner.find(',', start);
      auto item =
          trim(inner.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
      bool percent = !item.empty() && item.back() == '%';
      auto v = parseNumber(percent ? item.substr(0, item.size() - 1) : item);
      if (!v) return std::nullopt;
      double ch = percent ? *v * 255.0 / 100.0 : *v;
      // Percentages are scaled to 255, then rounded and clamped: "50%" is 127.5 and becomes 128,
      // "120%" becomes 255.
      parts.push_back(std::clamp(std::round(ch), 0.0, 255.0));
      if (comma == std::string_view::npos && i < 2) return std::nullopt;
      start = comma + 1;
      // A comma after the third item means a fourth one, which is refused. Without a comma, start
      // has wrapped to 0 here, but the loop ends before it is used.
      if (i == 2 && comma != std::string_view::npos) return std::nullopt;
    }
    return (static_cast<std::uint32_t>(parts[0]) << 16) | (static_cast<std::uint32_t>(parts[1]) << 8) |
           static_cast<std::uint32_t>(parts[2]);
  }
  static const std::pair<const char*, std::uint32_t> NAMES[] = {
      {"black", 0x000000}, {"white", 0xffffff},   {"red", 0xff0000},     {"lime", 0x00ff00},
      {"green", 0x008000}, {"blue", 0x0000ff},    {"yellow", 0xffff00},  {"cyan", 0x00ffff},
      {"aqua", 0x00ffff},  {"magenta", 0xff00ff}, {"fuchsia", 0xff00ff}, {"gray", 0x808080},
      {"grey", 0x808080},  {"silver", 0xc0c0c0},  {"maroon", 0x800000},  {"olive", 0x808000},
      {"navy", 0x000080},  {"purple", 0x800080},  {"teal", 0x008080},    {"orange", 0xffa500},
      {"pink", 0xffc0cb},  {"brown", 0xa52a2a},   {"gold", 0xffd700},    {"skyblue", 0x87ceeb},
  };
  for (const auto& [n, v] : NAMES)
    if (text == n) return v;
  return std::nullopt;
}

}  // namespace rt::svg
