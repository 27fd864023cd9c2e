/*
 * Settles which folder holds a run's saved progress and makes sure it exists, writing the caller's
 * path only on success.
 */
#include "ProgressFolder.hpp"

#include <unistd.h>

#include <system_error>

namespace rt {

bool ProgressFolder::prepare(const std::filesystem::path& given, std::filesystem::path& folder,
                             std::string& error) {
  if (given.empty()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "frostpop-harness-XXXXXX").string();
    // mkdtemp fills in the X characters in place, so pattern holds the real, unique path
    // afterwards.
    if (!::mkdtemp(pattern.data())) {
      error = "cannot make a scratch folder for the saved progress";
      return false;
    }
    folder = pattern;
    return true;
  }
  std::error_code ec;
  std::filesystem::create_directories(given, ec);
  std::error_code kind;
  // The outcome is judged by whether a directory is there now; the error of create_directories
  // only adds its reason to the message.
  if (!std::filesystem::is_directory(given, kind)) {
    error =
        "the progress folder " + given.string() + " cannot be made" + (ec ? " (" + ec.message() + ")" : "");
    return false;
  }
  folder = given;
  return true;
}

}  // namespace rt
