/*
 * Stands in for a display object in tween tests by keeping its properties in a map that a test can
 * seed, change or read directly. Reads and writes of a name the map lacks are refused, so a tween
 * cannot add a property.
 */
#pragma once
// A tween target for tests: named numbers, optional frame labels, and a log of frame writes.
#include <map>
#include <string>
#include <vector>

#include "platform/anim/Tweenable.hpp"

class FakeTweenable : public rt::Tweenable {
 public:
  std::map<std::string, double, std::less<>> props;
  std::map<std::string, double, std::less<>> labels;
  std::vector<double> frameWrites;

  explicit FakeTweenable(std::map<std::string, double, std::less<>> p = {}) : props(std::move(p)) {}

  std::optional<double> getTweenProperty(std::string_view name) const override {
    auto it = props.find(name);
    if (it == props.end()) return std::nullopt;
    return it->second;
  }
  // Only writes made here reach frameWrites; a test that assigns to props directly leaves no trace
  // there.
  bool setTweenProperty(std::string_view name, double value) override {
    auto it = props.find(name);
    if (it == props.end()) return false;
    it->second = value;
    if (name == "frame") frameWrites.push_back(value);
    return true;
  }
  std::optional<double> frameOfLabel(std::string_view label) const override {
    auto it = labels.find(label);
    if (it == labels.end()) return std::nullopt;
    return it->second;
  }
  // Throws std::out_of_range on an unknown name, so a misspelt one fails the test.
  double operator[](const std::string& name) const { return props.at(name); }
};
