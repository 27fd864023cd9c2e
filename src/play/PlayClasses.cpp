/*
 * Ties the class name "GameDialog" to its C++ type in the library.
 */
#include "play/PlayClasses.hpp"

#include "platform/library/ClipLibrary.hpp"
#include "play/GameDialog.hpp"

void PlayClasses::registerWith(rt::ClipLibrary& library) { library.registerClass<GameDialog>("GameDialog"); }
