#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/storage/StorageRecord.hpp"

namespace rt {

// The local key-value storage: named records kept as JSON files in one directory.
// Opening the same name twice hands out the same record while it is alive.
class Storage {
 public:
  // Records live in `directory`; it is created at the first flush.
  explicit Storage(std::filesystem::path directory, StorageFileOps ops = StorageFileOps::system());

  // $XDG_DATA_HOME/frostpop, or ~/.local/share/frostpop when XDG_DATA_HOME is unset or not absolute.
  static std::filesystem::path defaultDirectory();

  // A record name is 1 to 64 characters of letters, digits, '_', '-' and '.', not starting with '.'.
  static bool isValidName(const std::string& name);

  // The record of that name, read from disk at the first open; nullptr for an invalid name.
  std::shared_ptr<StorageRecord> open(const std::string& name);

  // Flushes every open record whose last flush was deferred because another game held its lock
  // (see StorageRecord::flush); the lock is tried for at most `lockWait`. Cheap when none is.
  void flushPending(std::chrono::milliseconds lockWait = std::chrono::milliseconds(0));

  const std::filesystem::path& directory() const { return directory_; }

 private:
  std::filesystem::path directory_;
  StorageFileOps ops_;
  std::map<std::string, std::weak_ptr<StorageRecord>> open_;
};

}  // namespace rt
