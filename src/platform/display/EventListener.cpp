#include "platform/display/EventListener.hpp"

namespace rt {

namespace {
// Tokens only need to differ from each other; one counter for the process is enough.
std::uint64_t nextListenerToken() {
  static std::uint64_t counter = 0;
  return ++counter;
}
}  // namespace

EventListener::EventListener(std::function<void(Event&)> callback) : callback_(std::move(callback)) {
  key_.token = nextListenerToken();
}

}  // namespace rt
