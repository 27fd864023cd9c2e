#pragma once
// The audio driver SDL opens for the tests, for the message when a mixer does not open: the
// silent "dummy" one (tests/common/DummyDrivers.cpp) unless SDL_AUDIODRIVER names another.
#include <cstdlib>
#include <string>

inline std::string audioDriver() {
  const char* driver = std::getenv("SDL_AUDIODRIVER");
  return driver && *driver ? driver : "SDL chooses";
}
