/*
 * Descends one level for each name between slashes and gives null as soon as a child is missing or
 * its parent is no container; as() adds a cast, so a wrong type reads as null too.
 */
#pragma once
// Finds a named descendant of an authored clip by a path of instance names ("cont/text").
#include <memory>
#include <string_view>

#include "platform/display/DisplayObjectContainer.hpp"

class ChildPath {
 public:
  ChildPath() = delete;

  static std::shared_ptr<rt::DisplayObject> find(const std::shared_ptr<rt::DisplayObject>& from,
                                                 std::string_view path) {
    std::shared_ptr<rt::DisplayObject> at = from;
    while (at && !path.empty()) {
      const auto slash = path.find('/');
      const auto name = path.substr(0, slash);
      auto container = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(at);
      at = container ? container->getChildByName(name) : nullptr;
      // For "cont/text" the first pass leaves "text"; the second finds no slash and empties the
      // path, which ends the loop.
      path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return at;
  }

  template <typename T>
  static std::shared_ptr<T> as(const std::shared_ptr<rt::DisplayObject>& from, std::string_view path) {
    return std::dynamic_pointer_cast<T>(find(from, path));
  }
};
