#pragma once
// Waits for the audio thread of a real mixer to get somewhere, giving up after two seconds.
#include <chrono>
#include <thread>

template <typename Condition>
bool waitFor(Condition condition) {
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > giveUp) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}
