#pragma once
// A level's temperature schedule, its forecasts in document order, and the temperature the level
// is played at: the first forecast's, held for the whole level.
#include <cstdint>
#include <pugixml.hpp>
#include <vector>

struct Forecast {
  std::uint32_t percent = 0;
  double t = 0;
};

class Weather {
 public:
  // The level's `forecast` elements, in document order.
  explicit Weather(const std::vector<pugi::xml_node>& forecasts);

  double currentTemperature() const { return currT; }
  const std::vector<Forecast>& forecasts() const { return weather; }

 private:
  std::vector<Forecast> weather;
  double currT = 0;
};
