/*
 * Ties class names used in the art to the C++ classes that give those clips their behaviour.
 */
#include "frontend/FrontendClasses.hpp"

#include "frontend/BoosterPopup.hpp"
#include "frontend/BuyBallsPopup.hpp"
#include "frontend/ClipButton.hpp"
#include "frontend/LevelButton.hpp"
#include "frontend/LoadingScreen.hpp"
#include "frontend/RadioToggleButton.hpp"
#include "frontend/ToggleButton.hpp"
#include "glue/LocalizedClip.hpp"
#include "platform/library/ClipLibrary.hpp"

void FrontendClasses::registerWith(rt::ClipLibrary& library) {
  library.registerClass<ClipButton>("ClipButton");
  // MapState greys a locked level only if its button casts to ClipButton, which a LevelButton does
  // by inheritance.
  library.registerClass<LevelButton>("LevelButton");
  library.registerClass<RadioToggleButton>("RadioToggleButton");
  library.registerClass<ToggleButton>("ToggleButton");
  library.registerClass<LocalizedClip>("LocalizedClip");
  library.registerClass<BuyBallsPopup>("BuyBallsPopup");
  // Built from a timeline alone, this class takes its board from the settings and starts fetching
  // in its constructor.
  library.registerClass<LoadingScreen>("LoadingScreen");
  // Made by name the popup has no progress to spend; the openers use BoosterPopup::create.
  library.registerClass<BoosterPopup>("BoosterPopup");
}
