#pragma once
// A booster box that can be knocked out of the field; its type is "anyball" or "removecolor".
#include <string>

#include "board/Box.hpp"

class BonusPresent : public Box {
 public:
  BonusPresent(std::shared_ptr<rt::DisplayObject> clip, std::string type)
      : Box(std::move(clip), false, 0.1, 0.8, 1.5), _type(std::move(type)) {}
  const std::string& type() const { return _type; }

 private:
  std::string _type;
};
