#pragma once
// Shows a temperature on the play scene's thermometer clip, whose frames run from the hottest
// (first) to the coldest (last).
#include <memory>

#include "platform/display/MovieClip.hpp"

class Thermometer {
 public:
  explicit Thermometer(std::shared_ptr<rt::MovieClip> clip);

  // t from -1 (coldest) to 1 (hottest).
  void setTemperature(double t);
  // The frame a temperature shows on a clip of `frames` frames (0 stands for the first).
  static int frameFor(double t, int frames);

 private:
  std::shared_ptr<rt::MovieClip> thermometer_mc;
  bool initialized = false;
};
