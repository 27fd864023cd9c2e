/*
 * Turns a share of elapsed time into an eased value. value() clamps the share, then scales the
 * unit curve from shaped() by the change, or for the elastic ease computes a decaying sine in the
 * property's own units.
 */
#include "platform/anim/Ease.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace rt {

namespace {

double shaped(Ease::Kind kind, double t) {
  switch (kind) {
    case Ease::Kind::Linear:
      return t;
    case Ease::Kind::QuadIn:
      return t * t;
    case Ease::Kind::QuadOut:
      return 1 - (1 - t) * (1 - t);
    case Ease::Kind::QuadInOut:
      return t < 0.5 ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case Ease::Kind::ExpoIn:
      // The guard makes the curve start at exactly 0; the power alone would give 2^-10, about
      // 0.001, at t = 0.
      return t <= 0 ? 0 : std::pow(2.0, 10 * (t - 1));
    case Ease::Kind::ExpoOut:
      return t >= 1 ? 1 : 1 - std::pow(2.0, -10 * t);
    case Ease::Kind::ExpoInOut:
      if (t <= 0) return 0;
      if (t >= 1) return 1;
      return t < 0.5 ? 0.5 * std::pow(2.0, 20 * t - 10) : 1 - 0.5 * std::pow(2.0, -20 * t + 10);
    case Ease::Kind::ElasticOut:
      break;
  }
  return t;
}

}  // namespace

double Ease::value(double t, double start, double change) const {
  t = std::clamp(t, 0.0, 1.0);
  if (kind_ != Kind::ElasticOut) return start + change * shaped(kind_, t);
  if (t <= 0) return start;
  if (t >= 1) return start + change;
  const double period = period_ > 0 ? period_ : 0.3;
  double amplitude = amplitude_;
  double shift;
  // Both shifts make the sine term equal -change at t = 0, so the swing leaves from start. asin
  // needs a ratio within -1 to 1, so a smaller amplitude is replaced by the change, sign included.
  if (amplitude == 0 || amplitude < std::abs(change)) {
    amplitude = change;
    shift = period / 4;
  } else {
    shift = period / (2 * std::numbers::pi) * std::asin(change / amplitude);
  }
  return amplitude * std::pow(2.0, -10 * t) * std::sin((t - shift) * (2 * std::numbers::pi) / period) +
         change + start;
}

double Ease::progress(double t) const {
  if (kind_ != Kind::ElasticOut) return shaped(kind_, std::clamp(t, 0.0, 1.0));
  return value(t, 0, 1);
}

}  // namespace rt
