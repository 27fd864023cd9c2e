#pragma once
// Regions from which initialisers draw points (velocities, positions).
#include <cmath>
#include <numbers>

#include "platform/anim/Random.hpp"
#include "platform/display/Point.hpp"

namespace rt {

class Zone {
 public:
  virtual ~Zone() = default;
  virtual Point getLocation(Random& random) const = 0;
};

// The part of a ring between two radii and two angles (radians, y down), around a centre.
class DiscSectorZone : public Zone {
 public:
  DiscSectorZone(Point centre, double outerRadius, double innerRadius, double minAngle, double maxAngle)
      : centre_(centre), outer_(outerRadius), inner_(innerRadius), minAngle_(minAngle), maxAngle_(maxAngle) {}

  Point getLocation(Random& random) const override {
    const double angle = minAngle_ + (maxAngle_ - minAngle_) * random.nextDouble();
    // Even over the ring's area.
    const double r2 = inner_ * inner_ + (outer_ * outer_ - inner_ * inner_) * random.nextDouble();
    const double r = std::sqrt(r2);
    return {centre_.x + r * std::cos(angle), centre_.y + r * std::sin(angle)};
  }

  double outerRadius() const { return outer_; }
  double innerRadius() const { return inner_; }
  double minAngle() const { return minAngle_; }
  double maxAngle() const { return maxAngle_; }

 private:
  Point centre_;
  double outer_, inner_, minAngle_, maxAngle_;
};

}  // namespace rt
