#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/display/EventDispatcher.hpp"
#include "platform/display/EventListener.hpp"

// One display-input registration of a screen: registered on its target while enabled.
class ListenerRecord {
 public:
  ListenerRecord(std::shared_ptr<rt::EventDispatcher> target, std::string type, rt::EventListener listener);

  bool enabled() const { return _enabled; }
  void setEnabled(bool value);

  const std::shared_ptr<rt::EventDispatcher>& target() const { return target_; }
  const std::string& type() const { return type_; }

 private:
  std::shared_ptr<rt::EventDispatcher> target_;
  std::string type_;
  rt::EventListener listener_;
  bool _enabled = false;
};

// A screen's list of the display-input listeners it registered, so that leaving the screen
// releases all of them together.
class EventListenerManager {
 public:
  void add(std::shared_ptr<rt::EventDispatcher> target, const std::string& type,
           const rt::EventListener& listener);
  template <typename T, typename E>
  void add(std::shared_ptr<rt::EventDispatcher> target, const std::string& type, T* obj,
           void (T::*method)(E&)) {
    add(std::move(target), type, rt::EventListener(obj, method));
  }
  void removeAll();
  void disableAll();

  std::size_t size() const { return listeners.size(); }

 private:
  std::vector<ListenerRecord> listeners;
};
