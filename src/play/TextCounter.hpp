#pragma once
// A number shown in a text field, as a property the tweening engine can drive ("number"), so a
// score can count up or down in whole steps.
#include <memory>
#include <optional>
#include <string_view>

#include "platform/anim/Tweenable.hpp"
#include "platform/display/TextField.hpp"

class TextCounter : public rt::Tweenable {
 public:
  explicit TextCounter(std::shared_ptr<rt::TextField> field, double value = 0) : field(std::move(field)) {
    setNumber(value);
  }

  double number() const { return value; }
  void setNumber(double v) {
    value = v;
    if (field) field->setText(std::to_string(static_cast<long long>(v)));
  }

  std::optional<double> getTweenProperty(std::string_view name) const override {
    if (name == "number") return value;
    return std::nullopt;
  }
  bool setTweenProperty(std::string_view name, double v) override {
    if (name != "number") return false;
    setNumber(v);
    return true;
  }

 private:
  std::shared_ptr<rt::TextField> field;
  double value = 0;
};
