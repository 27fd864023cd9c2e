/*
 * Turns parsed levels into the text of one XML clip library. The levels are sorted first, and that
 * order fixes the frame numbers shared by the labels, the stops and the keys. A first pass writes
 * a clip for each rope from the sections RopeLayout computes; a later one writes the frames, which
 * place those clips by the name ropeClass builds. Wall rectangles come from LevelChecker, so the
 * drawn wall and the checked wall have one shape. Nothing is validated here: rope ball indices
 * must already be valid.
 */
#include "LayoutWriter.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "LevelChecker.hpp"
#include "RopeLayout.hpp"

namespace {

// Prints with a fixed number of decimals, then cuts what adds nothing: 12.50 becomes "12.5" and
// 3.00 becomes "3".
std::string num(double v, int decimals = 2) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  std::string s(buf);
  // Without this test a whole number printed with 0 decimals, such as "100", would lose its own
  // zeros.
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  // A tiny negative such as -0.001 prints as "-0.00" and is trimmed to "-0".
  if (s == "-0") s = "0";
  return s;
}

// A scale a hair above the wanted size, so that the board's cut to whole pixels keeps it.
std::string scale(double size, double art) { return num((size + 0.02) / art, 5); }

std::string hex(uint32_t color) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "#%06X", color & 0xFFFFFF);
  return buf;
}

// Returns the number of a name made of 'l' and digits, such as 12 for "l12", and -1 for other
// names, which the sort then puts last.
long levelNumber(const std::string& name) {
  if (name.size() < 2 || name[0] != 'l') return -1;
  for (size_t i = 1; i < name.size(); ++i)
    if (name[i] < '0' || name[i] > '9') return -1;
  return std::stol(name.substr(1));
}

}  // namespace

// The index counts from 0 and the name from 1: rope 0 of level l3 is "LevelsRope_l3_1". The clip's
// definition and its placement both get their name here, so they cannot drift apart.
std::string LayoutWriter::ropeClass(const std::string& level, size_t index) {
  return "LevelsRope_" + level + "_" + std::to_string(index + 1);
}

std::string LayoutWriter::write(std::vector<LevelSource> levels) {
  // Numbers are compared as numbers, so l2 comes before l10, which plain text order would reverse.
  // Being stable, the sort keeps names of equal number, such as l1 and l01, in the order they came
  // in.
  std::stable_sort(levels.begin(), levels.end(), [](const LevelSource& a, const LevelSource& b) {
    long na = levelNumber(a.name), nb = levelNumber(b.name);
    if ((na >= 0) != (nb >= 0)) return na >= 0;
    if (na >= 0) return na < nb;
    return a.name < b.name;
  });

  std::ostringstream out;
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<!-- Made by frostpop-levelgen from assets/levels/*.lvl at build time: edit the level sources. "
         "-->\n"
      << "<library>\n";

  for (const LevelSource& level : levels) {
    for (size_t i = 0; i < level.ropes.size(); ++i) {
      const SourceRope& rope = level.ropes[i];
      const SourceBall& ball = level.balls[rope.ball];
      RopeLayout rl(rope.anchorX, rope.anchorY, ball.x, ball.y, layout::kBallRadius);
      out << "  <clip class=\"" << ropeClass(level.name, i) << "\">\n";
      size_t n = 0;
      for (const RopeLayout::Section& s : rl.sections()) {
        out << "    <place class=\"" << s.clipClass << "\" name=\"s" << n++ << "\" x=\"" << num(s.x)
            << "\" y=\"" << num(s.y) << "\"";
        if (s.scaleY != 1) out << " scaleY=\"" << num(s.scaleY, 5) << "\"";
        if (std::fabs(s.rotation) > 1e-6) out << " rotation=\"" << num(s.rotation) << "\"";
        out << "/>\n";
      }
      out << "  </clip>\n";
    }
  }

  out << "  <clip class=\"LevelsClip\">\n";
  for (size_t f = 0; f < levels.size(); ++f)
    out << "    <label frame=\"" << f + 1 << "\" name=\"" << levels[f].name << "\"/>\n";
  // The code goes to a level's frame; no frame plays on into the next level.
  for (size_t f = 0; f < levels.size(); ++f) out << "    <stop frame=\"" << f + 1 << "\"/>\n";
  out << "    <layer>\n";
  for (size_t f = 0; f < levels.size(); ++f) {
    const LevelSource& level = levels[f];
    out << "      <key frame=\"" << f + 1 << "\">\n";
    // The board hides the named walls and glue points it turns into bodies, so each is drawn
    // once more as an unnamed piece, under everything else of the level.
    auto placeWall = [&](const SourceWall& w, const char* nameAttribute) {
      // The art is scaled about the wall's centre: a wall 200 px long gets scaleX (200 + 0.02) /
      // 100 = 2.0002.
      OrientedRect shape = LevelChecker::wallShape(w);
      out << "        <place class=\"" << kWallClass << "\"" << nameAttribute << " x=\"" << num(shape.cx)
          << "\" y=\"" << num(shape.cy) << "\" scaleX=\"" << scale(shape.halfW * 2, kWallArtLength)
          << "\" scaleY=\"" << scale(shape.halfH * 2, kWallArtThickness) << "\"";
      double deg = shape.angle * 180.0 / M_PI;
      if (std::fabs(deg) > 1e-6) out << " rotation=\"" << num(deg) << "\"";
      out << "/>\n";
    };
    auto placeGlue = [&](const SourceGlue& g, const char* nameAttribute) {
      out << "        <place class=\"" << kGlueClass << "\"" << nameAttribute << " x=\"" << num(g.x)
          << "\" y=\"" << num(g.y) << "\"/>\n";
    };
    for (const SourceWall& w : level.walls) placeWall(w, "");
    for (const SourceGlue& g : level.glue) placeGlue(g, "");
    for (const SourceWall& w : level.walls) placeWall(w, " name=\"wall\"");
    for (const SourceGlue& g : level.glue) placeGlue(g, " name=\"glue\"");
    for (const SourceBall& b : level.balls) {
      // The star's class takes no tint; a ball gets its colour from one.
      if (b.star)
        out << "        <place class=\"" << kStarClass << "\" name=\"star\" x=\"" << num(b.x) << "\" y=\""
            << num(b.y) << "\"/>\n";
      else
        out << "        <place class=\"" << kBallClass << "\" name=\"ball\" x=\"" << num(b.x) << "\" y=\""
            << num(b.y) << "\" tint=\"" << hex(b.color) << "\"/>\n";
    }
    for (size_t i = 0; i < level.ropes.size(); ++i)
      out << "        <place class=\"" << ropeClass(level.name, i) << "\" name=\"rope\" x=\""
          << num(level.ropes[i].anchorX) << "\" y=\"" << num(level.ropes[i].anchorY) << "\"/>\n";
    // A kind other than "anyball" falls to the second class, which is enough because the parser
    // accepts two kinds.
    for (const SourceBox& box : level.boxes)
      out << "        <place class=\"" << (box.kind == "anyball" ? kAnyballClass : kRemovecolorClass)
          << "\" name=\"" << box.kind << "\" x=\"" << num(box.x) << "\" y=\"" << num(box.y) << "\"/>\n";
    out << "      </key>\n";
  }
  out << "    </layer>\n  </clip>\n</library>\n";
  return out.str();
}
