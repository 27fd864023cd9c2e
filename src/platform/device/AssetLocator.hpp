#pragma once
// Finds the game's asset files. A relative asset path ("sounds/shot.wav", "settings.json") is
// looked for under the built assets (FROSTPOP_BUILD_ASSETS), then the source assets
// (FROSTPOP_ASSETS), then under the build and source asset folders this program was compiled
// with. Absolute paths and paths that climb out with ".." are refused.
#include <optional>
#include <string>
#include <vector>

namespace rt {

class AssetLocator {
 public:
  // The folders searched, in order (those that are set).
  static std::vector<std::string> roots();
  // The full path of an existing asset file or folder; nullopt when none is found or the path
  // is not a plain relative one.
  static std::optional<std::string> find(const std::string& relative);
  // Every existing match under the roots, in their order, each place once (a root given twice,
  // as by the environment and at compile time, counts once): the built and the source "clips".
  static std::vector<std::string> findAll(const std::string& relative);
  // True for a relative path without "..", empty or absolute parts.
  static bool isPlainRelative(const std::string& relative);
};

}  // namespace rt
