/*
 * Looks up asset files under an ordered list of root directories, environment variables first and
 * compiled-in defaults after. find() takes the first root that has the path, so an earlier root
 * shadows a later one, while findAll() returns the hits from all roots in that order.
 */
#include "platform/device/AssetLocator.hpp"

#include <cstdlib>
#include <filesystem>

#ifndef FROSTPOP_DEFAULT_BUILD_ASSETS
#define FROSTPOP_DEFAULT_BUILD_ASSETS ""
#endif
#ifndef FROSTPOP_DEFAULT_SOURCE_ASSETS
#define FROSTPOP_DEFAULT_SOURCE_ASSETS ""
#endif

namespace rt {

std::vector<std::string> AssetLocator::roots() {
  std::vector<std::string> out;
  auto push = [&](const char* dir) {
    // getenv gives null for an unset variable. An empty root would make the lookup relative to the
    // working directory.
    if (dir && *dir) out.emplace_back(dir);
  };
  push(std::getenv("FROSTPOP_BUILD_ASSETS"));
  push(std::getenv("FROSTPOP_ASSETS"));
  push(FROSTPOP_DEFAULT_BUILD_ASSETS);
  push(FROSTPOP_DEFAULT_SOURCE_ASSETS);
  return out;
}

bool AssetLocator::isPlainRelative(const std::string& relative) {
  if (relative.empty()) return false;
  const std::filesystem::path p(relative);
  // On Windows "C:x" and "/x" are not absolute, yet joining either to a root would discard part of
  // that root, hence the two extra tests.
  if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
  for (const auto& part : p)
    if (part == "..") return false;
  return true;
}

std::optional<std::string> AssetLocator::find(const std::string& relative) {
  if (!isPlainRelative(relative)) return std::nullopt;
  for (const std::string& root : roots()) {
    const std::filesystem::path candidate = std::filesystem::path(root) / relative;
    std::error_code ec;
    // The error_code overload returns false for an unreadable place instead of throwing, so the
    // search moves on to the next root.
    if (std::filesystem::exists(candidate, ec)) return candidate.string();
  }
  return std::nullopt;
}

std::vector<std::string> AssetLocator::findAll(const std::string& relative) {
  std::vector<std::string> out;
  if (!isPlainRelative(relative)) return out;
  std::vector<std::filesystem::path> seen;
  for (const std::string& root : roots()) {
    const std::filesystem::path candidate = std::filesystem::path(root) / relative;
    std::error_code ec;
    if (!std::filesystem::exists(candidate, ec)) continue;
    // Resolves links and dots for comparison only, so two roots leading to the same file yield one
    // entry; the result keeps the path as built from the first such root.
    const std::filesystem::path place = std::filesystem::weakly_canonical(candidate, ec);
    bool repeated = false;
    for (const auto& s : seen) repeated = repeated || s == place;
    if (repeated) continue;
    seen.push_back(place);
    out.push_back(candidate.string());
  }
  return out;
}

}  // namespace rt
