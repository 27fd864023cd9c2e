/*
 * Falls back to a fresh clip when the library returns none, so callers such as MenuState can use
 * the result without a null check.
 */
#include "frontend/ScreenClip.hpp"

#include <iostream>

#include "platform/display/MovieClip.hpp"
#include "platform/library/ClipLibrary.hpp"

std::shared_ptr<rt::MovieClip> ScreenClip::create(const rt::ClipLibrary& library,
                                                  std::string_view className) {
  if (auto clip = library.createClip(className)) return clip;
  std::cerr << "frostpop: the clip library has no " << className << "; its screen stays empty\n";
  return std::make_shared<rt::MovieClip>();
}
