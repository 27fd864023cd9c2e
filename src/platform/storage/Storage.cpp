/*
 * Maps record names to JSON files in one directory and remembers each opened record by a weak
 * pointer, so the callers decide how long a record lives.
 */
#include "platform/storage/Storage.hpp"

#include <cstdlib>
#include <iostream>

namespace rt {

Storage::Storage(std::filesystem::path directory, StorageFileOps ops)
    : directory_(std::move(directory)), ops_(std::move(ops)) {}

std::filesystem::path Storage::defaultDirectory() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg && std::filesystem::path(xdg).is_absolute()) return std::filesystem::path(xdg) / "frostpop";
  const char* home = std::getenv("HOME");
  // Without a HOME the records go below the current directory.
  std::filesystem::path base = (home && *home) ? std::filesystem::path(home) : std::filesystem::path(".");
  return base / ".local" / "share" / "frostpop";
}

bool Storage::isValidName(const std::string& name) {
  // Refusing a leading dot rules out "." and "..", and no slash is allowed below, so a name is
  // always a single path component.
  if (name.empty() || name.size() > 64 || name[0] == '.') return false;
  for (char c : name) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
              c == '-' || c == '.';
    if (!ok) return false;
  }
  return true;
}

std::shared_ptr<StorageRecord> Storage::open(const std::string& name) {
  if (!isValidName(name)) {
    std::cerr << "frostpop: storage: refused record name \"" << name
              << "\" (letters, digits, '_', '-' and '.' only)\n";
    return nullptr;
  }
  // A new name and a record that has since been destroyed both give null here, and the file is
  // read afresh.
  if (auto live = open_[name].lock()) return live;
  auto record = std::make_shared<StorageRecord>(name, directory_ / (name + ".json"), ops_);
  record->load();
  open_[name] = record;
  return record;
}

void Storage::flushPending(std::chrono::milliseconds lockWait) {
  // The wait counts per record: three pending records at 100 ms each can take 300 ms.
  for (auto& [name, weak] : open_)
    if (auto record = weak.lock(); record && record->pending()) record->flushPending(lockWait);
}

}  // namespace rt
