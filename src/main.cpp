// The desktop entry point: the game in its window.
#include "app/Main.hpp"

#include <chrono>
#include <iostream>

#include "app/GameClasses.hpp"
#include "core/LevelsError.hpp"
#include "platform/host/WindowHost.hpp"
#include "platform/storage/Storage.hpp"

int main() {
  rt::WindowHost host;
  if (!host.ok()) return 1;
  GameClasses::registerWith(host.library());
  std::shared_ptr<Main> game;
  std::shared_ptr<rt::Storage> saves;
  try {
    MainSetup setup = MainSetup::standard(host.stage(), host.library());
    saves = setup.storage;
    game = Main::create(std::move(setup));
  } catch (const LevelsError& e) {
    std::cerr << "frostpop: " << e.what() << "\n";
    return 1;
  }
  const int status = host.run();
  // A save still waiting for another game's lock is written now if that game has let go of it;
  // one of its own saves lasts a few milliseconds.
  if (saves) saves->flushPending(std::chrono::milliseconds(200));
  return status;
}
