/*
 * Registers the front end's classes first, then binds GameDialog under its own name.
 */
#include "app/GameClasses.hpp"

#include "frontend/FrontendClasses.hpp"
#include "platform/library/ClipLibrary.hpp"
#include "play/GameDialog.hpp"

void GameClasses::registerWith(rt::ClipLibrary& library) {
  FrontendClasses::registerWith(library);
  library.registerClass<GameDialog>("GameDialog");
}
