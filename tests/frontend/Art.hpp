#pragma once
// The game's own clip files with the front end's code classes, loaded once per test program:
// screen tests run on the art the game ships, so a renamed child shows up here. The clip folders
// are found as the game finds them (the built and the source assets), from whatever folder the
// program runs in; without them the program stops with a message that names what is missing.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/GameAssets.hpp"
#include "frontend/FrontendClasses.hpp"
#include "platform/library/ClipLibrary.hpp"

inline const rt::ClipLibrary& art() {
  static rt::ClipLibrary library;
  static const bool loaded = [] {
    FrontendClasses::registerWith(library);
    auto result = library.loadFolders(gameassets::folders("clips"));
    std::string missing;
    // One class of the source art and the generated level layouts.
    for (const char* cls : {"MenuScreen", "LevelsClip"})
      if (!library.hasClass(cls)) missing += std::string(missing.empty() ? "" : ", ") + cls;
    if (!missing.empty()) {
      const std::string searched = gameassets::searched();
      std::fprintf(stderr,
                   "the game's art is missing (%s): no clips folder under the asset folders%s has them; "
                   "build the assets (level_layouts) or set FROSTPOP_ASSETS and FROSTPOP_BUILD_ASSETS\n",
                   missing.c_str(), searched.c_str());
      std::exit(1);
    }
    EXPECT_TRUE(result.ok()) << result.message();
    return result.ok();
  }();
  (void)loaded;
  return library;
}
