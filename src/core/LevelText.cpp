/*
 * Reads text and numbers from level XML. Each lookup takes the trimmed text of the element at a
 * path, and numbers are parsed by toReal(), which turns a missing element, blank text or a
 * malformed number into 0. The three format checks accept blank text as valid.
 */
#include "core/LevelText.hpp"

#include <cstdlib>

#include "core/MathUtil.hpp"

namespace {

std::string_view trim(std::string_view s) {
  const char* ws = " \t\r\n";
  auto b = s.find_first_not_of(ws);
  if (b == std::string_view::npos) return {};
  auto e = s.find_last_not_of(ws);
  return s.substr(b, e - b + 1);
}

bool allDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

std::string LevelText::text(pugi::xml_node node, const char* path) {
  pugi::xml_node n = node.first_element_by_path(path);
  if (!n) return {};
  return std::string(trim(n.child_value()));
}

uint32_t LevelText::unsignedAt(pugi::xml_node node, const char* path) { return toUnsigned(text(node, path)); }

double LevelText::realAt(pugi::xml_node node, const char* path) { return toReal(text(node, path)); }

uint32_t LevelText::toUnsigned(std::string_view s) { return MathUtil::toUnsigned(toReal(s)); }

double LevelText::toReal(std::string_view s) {
  s = trim(s);
  // isReal() accepts blank text, hence the separate empty test.
  if (!isReal(s) || s.empty()) return 0;
  // strtod needs a terminated string, which a view does not guarantee.
  return std::strtod(std::string(s).c_str(), nullptr);
}

bool LevelText::isUnsigned(std::string_view s) {
  s = trim(s);
  return s.empty() || allDigits(s);
}

bool LevelText::isWhole(std::string_view s) {
  s = trim(s);
  if (!s.empty() && s[0] == '-') return allDigits(s.substr(1));
  return s.empty() || allDigits(s);
}

bool LevelText::isReal(std::string_view s) {
  s = trim(s);
  if (s.empty()) return true;
  // One minus is allowed, but no plus sign or exponent; a lone "-" fails in allDigits().
  if (s[0] == '-') s.remove_prefix(1);
  auto point = s.find('.');
  if (point == std::string_view::npos) return allDigits(s);
  std::string_view whole = s.substr(0, point), frac = s.substr(point + 1);
  if (whole.empty() && frac.empty()) return false;
  // "5." and ".5" pass, while "." alone was refused above.
  return (whole.empty() || allDigits(whole)) && (frac.empty() || allDigits(frac));
}
