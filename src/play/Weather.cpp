#include "play/Weather.hpp"

#include "core/LevelText.hpp"

Weather::Weather(const std::vector<pugi::xml_node>& forecasts) {
  for (const auto& node : forecasts)
    weather.push_back({LevelText::unsignedAt(node, "percent"), LevelText::realAt(node, "temperature")});
  // A level without forecasts is played at a neutral temperature.
  if (!weather.empty()) currT = weather.front().t;
}
