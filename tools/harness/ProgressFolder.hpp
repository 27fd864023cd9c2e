#pragma once
// Where a harness start keeps the game's saved progress: a folder named on the command line
// (made when missing, and kept), or a fresh scratch folder of the run's own, so that the
// player's own progress is never touched.
#include <filesystem>
#include <string>

namespace rt {

class ProgressFolder {
 public:
  // `given` names the folder to use; empty makes a fresh scratch folder under the system's
  // temporary folder. False with `error` set when the folder cannot be had.
  static bool prepare(const std::filesystem::path& given, std::filesystem::path& folder, std::string& error);
};

}  // namespace rt
