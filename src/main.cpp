// The desktop entry point: the game in its window.
#include "app/Main.hpp"

#include <iostream>

#include "app/GameClasses.hpp"
#include "core/LevelsError.hpp"
#include "platform/host/WindowHost.hpp"

int main() {
  rt::WindowHost host;
  if (!host.ok()) return 1;
  GameClasses::registerWith(host.library());
  std::shared_ptr<Main> game;
  try {
    game = Main::create(MainSetup::standard(host.stage(), host.library()));
  } catch (const LevelsError& e) {
    std::cerr << "frostpop: " << e.what() << "\n";
    return 1;
  }
  return host.run();
}
