#pragma once
// The game's asset files for the test programs, found as the game finds them (AssetLocator: the
// built assets, then the source assets, named by the environment or compiled in), so that a
// program run by hand from any folder reads the same files as under ctest. When something is
// missing the messages name it and every folder searched.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/device/AssetLocator.hpp"

namespace gameassets {

// The folders searched, in order: " /built/assets /source/assets".
inline std::string searched() {
  std::string out;
  for (const auto& root : rt::AssetLocator::roots()) out += " " + root;
  return out.empty() ? " (none: no FROSTPOP_BUILD_ASSETS, FROSTPOP_ASSETS or compiled-in folder)" : out;
}

// What a test says when an asset is not there.
inline std::string missing(const std::string& relative) {
  return relative + " is in none of the asset folders:" + searched();
}

// Every folder of that name under the asset folders, the built one first: the game's "clips".
inline std::vector<std::filesystem::path> folders(const std::string& relative) {
  std::vector<std::filesystem::path> out;
  for (const auto& folder : rt::AssetLocator::findAll(relative)) out.emplace_back(folder);
  return out;
}

}  // namespace gameassets
