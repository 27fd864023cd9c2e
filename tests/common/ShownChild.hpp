#pragma once
// What the whole-game tests and benchmarks press: a named, visible descendant of a screen, searched
// depth first, clicked in the middle of where it shows.
#include <memory>
#include <string>

#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/host/HeadlessHost.hpp"

inline std::shared_ptr<rt::DisplayObject> findShown(const std::shared_ptr<rt::DisplayObject>& root,
                                                    const std::string& name) {
  auto box = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(root);
  if (!box || !root->visible()) return nullptr;
  for (const auto& child : box->children()) {
    if (child->name() == name && child->visible()) return child;
    if (auto found = findShown(child, name)) return found;
  }
  return nullptr;
}

// False when nothing of that name is shown.
inline bool clickShown(rt::HeadlessHost& host, const std::shared_ptr<rt::DisplayObject>& root,
                       const std::string& name) {
  auto target = findShown(root, name);
  if (!target) return false;
  auto b = target->getBounds(host.stage());
  host.click(b.x + b.width / 2, b.y + b.height / 2);
  return true;
}
