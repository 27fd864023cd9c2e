#include "app/GameClasses.hpp"

#include "frontend/FrontendClasses.hpp"

void GameClasses::registerWith(rt::ClipLibrary& library) { FrontendClasses::registerWith(library); }
