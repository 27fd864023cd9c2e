/*
 * Registers each listener with its target as soon as it is added and keeps a record for later
 * release. disableAll() unregisters the listeners but keeps their records, while removeAll() drops
 * the records too.
 */
#include "core/EventListenerManager.hpp"

ListenerRecord::ListenerRecord(std::shared_ptr<rt::EventDispatcher> target, std::string type,
                               rt::EventListener listener)
    : target_(std::move(target)), type_(std::move(type)), listener_(std::move(listener)) {
  setEnabled(true);
}

void ListenerRecord::setEnabled(bool value) {
  _enabled = value;
  if (!target_) return;
  if (value)
    target_->addEventListener(type_, listener_);
  else
    target_->removeEventListener(type_, listener_);
}

void EventListenerManager::add(std::shared_ptr<rt::EventDispatcher> target, const std::string& type,
                               const rt::EventListener& listener) {
  listeners.emplace_back(std::move(target), type, listener);
}

void EventListenerManager::removeAll() {
  // Destroying a record does not unregister its listener, so this must come before clear().
  disableAll();
  listeners.clear();
}

void EventListenerManager::disableAll() {
  for (auto& record : listeners) record.setEnabled(false);
}
