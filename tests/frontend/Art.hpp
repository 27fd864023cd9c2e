#pragma once
// The game's own clip files with the front end's code classes, loaded once per test program:
// screen tests run on the art the game ships, so a renamed child shows up here.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "frontend/FrontendClasses.hpp"
#include "platform/library/ClipLibrary.hpp"

inline const rt::ClipLibrary& art() {
  static rt::ClipLibrary library;
  static const bool loaded = [] {
    FrontendClasses::registerWith(library);
    const char* source = std::getenv("FROSTPOP_ASSETS");
    const char* built = std::getenv("FROSTPOP_BUILD_ASSETS");
    std::vector<std::filesystem::path> folders;
    folders.push_back(std::filesystem::path(source ? source : "assets") / "clips");
    if (built) folders.push_back(std::filesystem::path(built) / "clips");
    auto result = library.loadFolders(folders);
    EXPECT_TRUE(result.ok()) << result.message();
    return result.ok();
  }();
  (void)loaded;
  return library;
}
