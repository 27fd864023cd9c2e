#pragma once
// Easing curves of the tweening engine. An ease maps the share of time gone (0 to 1) to the
// value between a start and a change. Most eases depend on the share alone; the elastic ease
// swings by an amplitude given in the property's own units, with a period given as a share of
// the tween's duration, so it needs the change as well.
#include <cstdint>

namespace rt {

class Ease {
 public:
  enum class Kind : std::uint8_t {
    Linear,
    QuadIn,
    QuadOut,
    QuadInOut,
    ExpoIn,
    ExpoOut,
    ExpoInOut,
    ElasticOut,
  };

  static Ease linear() { return Ease(Kind::Linear); }
  static Ease quadIn() { return Ease(Kind::QuadIn); }
  static Ease quadOut() { return Ease(Kind::QuadOut); }
  static Ease quadInOut() { return Ease(Kind::QuadInOut); }
  static Ease expoIn() { return Ease(Kind::ExpoIn); }
  static Ease expoOut() { return Ease(Kind::ExpoOut); }
  static Ease expoInOut() { return Ease(Kind::ExpoInOut); }
  // amplitude in the property's units (0, or anything below the change, means the change
  // itself); period as a share of the duration (0 means 0.3).
  static Ease elasticOut(double amplitude = 0, double period = 0) {
    Ease e(Kind::ElasticOut);
    e.amplitude_ = amplitude;
    e.period_ = period;
    return e;
  }

  Kind kind() const { return kind_; }

  // The value at share t (clamped to 0..1) of a tween from start by change.
  double value(double t, double start, double change) const;
  // The eased share for a unit change (what value() gives for start 0, change 1, with the
  // amplitude scaled to that unit change).
  double progress(double t) const;

 private:
  explicit Ease(Kind kind) : kind_(kind) {}
  Kind kind_;
  double amplitude_ = 0;
  double period_ = 0;
};

}  // namespace rt
