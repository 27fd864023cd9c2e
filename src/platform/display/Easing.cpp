/*
 * Maps tween progress to eased progress with stateless functions, found by name through one table.
 * The curves run from 0 to 1, apart from rounding, but the back and elastic ones leave that range
 * on the way. Input is not clamped. Several curves are built from others: an in curve as its out
 * curve mirrored, an in-out curve as both at half size.
 */
#include "platform/display/Easing.hpp"

#include <cmath>
#include <numbers>
#include <string>
#include <utility>

namespace rt {

namespace {

using std::numbers::pi;

double quadIn(double t) { return t * t; }
double quadOut(double t) { return 1 - (1 - t) * (1 - t); }
// Both halves meet at 0.5: 2 * 0.25 and 1 - 2 * 0.25.
double quadInOut(double t) { return t < 0.5 ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t); }
double cubicIn(double t) { return t * t * t; }
double cubicOut(double t) { return 1 - std::pow(1 - t, 3); }
double cubicInOut(double t) { return t < 0.5 ? 4 * t * t * t : 1 - 4 * std::pow(1 - t, 3); }
double quartIn(double t) { return std::pow(t, 4); }
double quartOut(double t) { return 1 - std::pow(1 - t, 4); }
double quartInOut(double t) { return t < 0.5 ? 8 * std::pow(t, 4) : 1 - 8 * std::pow(1 - t, 4); }
double sineIn(double t) { return 1 - std::cos(t * pi / 2); }
double sineOut(double t) { return std::sin(t * pi / 2); }
double sineInOut(double t) { return (1 - std::cos(t * pi)) / 2; }
// The power alone would start at 2^-10, about 0.001, instead of 0.
double expoIn(double t) { return t == 0 ? 0 : std::pow(2, 10 * (t - 1)); }
double expoOut(double t) { return t == 1 ? 1 : 1 - std::pow(2, -10 * t); }
double expoInOut(double t) {
  if (t == 0 || t == 1) return t;
  return t < 0.5 ? std::pow(2, 20 * t - 10) / 2 : (2 - std::pow(2, -20 * t + 10)) / 2;
}
constexpr double BACK = 1.70158;
// Dips below 0 first: at t = 0.5 it gives 0.25 * (1.35079 - 1.70158), about -0.088.
double backIn(double t) { return t * t * ((BACK + 1) * t - BACK); }
double backOut(double t) {
  double u = t - 1;
  return u * u * ((BACK + 1) * u + BACK) + 1;
}
double backInOut(double t) { return t < 0.5 ? backIn(2 * t) / 2 : 0.5 + backOut(2 * t - 1) / 2; }
double elasticOut(double t) {
  // At t = 1 the formula would end near 1.0005, so the ends are returned exactly.
  if (t == 0 || t == 1) return t;
  return std::pow(2, -10 * t) * std::sin((t - 0.075) * (2 * pi) / 0.3) + 1;
}
double elasticIn(double t) { return 1 - elasticOut(1 - t); }
double elasticInOut(double t) { return t < 0.5 ? elasticIn(2 * t) / 2 : 0.5 + elasticOut(2 * t - 1) / 2; }
// Four parabolas that touch 1 where they join. The first gets there at t = 1 / 2.75, about 0.364;
// the later ones dip to 0.75, 0.9375 and 0.984375.
double bounceOut(double t) {
  const double n = 7.5625, d = 2.75;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    double u = t - 1.5 / d;
    return n * u * u + 0.75;
  }
  if (t < 2.5 / d) {
    double u = t - 2.25 / d;
    return n * u * u + 0.9375;
  }
  double u = t - 2.625 / d;
  return n * u * u + 0.984375;
}
double bounceIn(double t) { return 1 - bounceOut(1 - t); }
double bounceInOut(double t) { return t < 0.5 ? bounceIn(2 * t) / 2 : 0.5 + bounceOut(2 * t - 1) / 2; }

const std::pair<const char*, EaseFunction> EASES[] = {
    {"linear", easeLinear},         {"quadIn", quadIn},       {"quadOut", quadOut},
    {"quadInOut", quadInOut},       {"cubicIn", cubicIn},     {"cubicOut", cubicOut},
    {"cubicInOut", cubicInOut},     {"quartIn", quartIn},     {"quartOut", quartOut},
    {"quartInOut", quartInOut},     {"sineIn", sineIn},       {"sineOut", sineOut},
    {"sineInOut", sineInOut},       {"expoIn", expoIn},       {"expoOut", expoOut},
    {"expoInOut", expoInOut},       {"backIn", backIn},       {"backOut", backOut},
    {"backInOut", backInOut},       {"elasticIn", elasticIn}, {"elasticOut", elasticOut},
    {"elasticInOut", elasticInOut}, {"bounceIn", bounceIn},   {"bounceOut", bounceOut},
    {"bounceInOut", bounceInOut},
};

}  // namespace

double easeLinear(double t) { return t; }

std::optional<EaseFunction> easeByName(std::string_view name) {
  // The match is exact, case included: "QuadIn" finds nothing.
  for (const auto& [n, f] : EASES)
    if (name == n) return f;
  return std::nullopt;
}

}  // namespace rt
