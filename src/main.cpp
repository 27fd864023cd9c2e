// The desktop entry point: the game in its window. Until the game's Main is in, the window
// shows the menu artwork when the clip library has it, else an empty stage.
#include "platform/host/WindowHost.hpp"

int main() {
  rt::WindowHost host;
  if (!host.ok()) return 1;
  if (auto menu = host.library().create("MenuScreen")) host.stage()->addChild(menu);
  return host.run();
}
