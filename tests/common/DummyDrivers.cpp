// The host tests run on SDL's silent dummy video and audio drivers, under ctest and by hand
// alike, unless SDL_VIDEODRIVER or SDL_AUDIODRIVER names another: no window opens on a desktop
// and the program needs no display. Set before main, so before SDL starts.
#include <cstdlib>

namespace {

[[maybe_unused]] const bool dummyDrivers = [] {
  ::setenv("SDL_VIDEODRIVER", "dummy", 0);
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);
  return true;
}();

}  // namespace
