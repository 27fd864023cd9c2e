#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <system_error>

namespace rt {

// The file operations a record uses to replace its file or move a broken one aside, replaceable so
// tests can fail them.
struct StorageFileOps {
  std::function<void(const std::filesystem::path& from, const std::filesystem::path& to, std::error_code& ec)>
      rename;

  static StorageFileOps system();
};

// What a flush did.
enum class FlushResult {
  Written,   // the file holds the record now
  Deferred,  // another game holds the lock: the record is pending and written at a later flush
  Failed,    // refused or failed (logged); the old file stays
};

// One named record of the local storage: a map of keys to JSON values (maps, lists, numbers,
// booleans, text, null). Changes stay in memory until `flush` writes them atomically.
class StorageRecord {
 public:
  // The largest file a record may have; a record this game writes is a few kilobytes.
  static constexpr std::uintmax_t kMaxFileBytes = 16u << 20;

  StorageRecord(std::string name, std::filesystem::path file, StorageFileOps ops);
  // A pending record is written now if the lock is free.
  ~StorageRecord();
  StorageRecord(const StorageRecord&) = delete;
  StorageRecord& operator=(const StorageRecord&) = delete;

  // Reads the record's file, after removing the temporary files that interrupted flushes of the
  // record left (only while no other game is saving it). A missing file gives an empty record; a file that
  // cannot be read or parsed, or that holds no map at its top, gives an empty record and is renamed aside
  // with a timestamp. When even the rename fails, the record opens empty and refuses to flush over it.
  void load();

  const std::string& name() const { return name_; }
  const std::filesystem::path& file() const { return file_; }

  // The whole record, always a JSON object.
  nlohmann::json& data() { return data_; }
  const nlohmann::json& data() const { return data_; }

  bool has(const std::string& key) const { return data_.contains(key); }
  // The value under key, or nullptr when the key is absent.
  const nlohmann::json* get(const std::string& key) const;
  void set(const std::string& key, nlohmann::json value) { data_[key] = std::move(value); }
  void remove(const std::string& key) { data_.erase(key); }
  void clear() { data_ = nlohmann::json::object(); }

  // Writes the record compactly to a temporary file of its own, syncs it and renames it over the
  // record's file, holding the lock file beside it meanwhile: the file on disk is always one
  // writer's whole record, old or new, even with several games saving at once.
  // The lock is tried for at most `lockWait` (by default once, without waiting). While another
  // game holds it the flush returns Deferred at once: the record stays pending, and the next flush
  // (or `flushPending`) writes it together with whatever changed since. Something in the lock
  // file's place that cannot be opened (a directory, a dangling link) is moved aside like a broken
  // record and a fresh lock file is made; when even that fails, or the file system has no locks,
  // the record is written without the lock (with a log line). Failed (with a log line) when any
  // step of the writing fails or when the record would be larger than kMaxFileBytes; the old file
  // is then left as it was.
  FlushResult flush(std::chrono::milliseconds lockWait = std::chrono::milliseconds(0));
  // Whether the last flush was deferred and nothing has been written since.
  bool pending() const { return pending_; }
  // Flushes a pending record; Written when nothing is pending.
  FlushResult flushPending(std::chrono::milliseconds lockWait = std::chrono::milliseconds(0));

  // Size in bytes of the record's data as it would be written; 0 for a record without keys.
  std::size_t size() const;
  // Whether a flush would write the record: its file would be at most kMaxFileBytes.
  bool fits() const;

  // Where the last unreadable file was moved by `load`; empty when none was.
  const std::filesystem::path& brokenFile() const { return brokenFile_; }

 private:
  std::filesystem::path lockFile() const;
  // Moves something that cannot serve as the lock file aside; true when a fresh one can be tried.
  bool healLock(const std::string& reason);
  FlushResult write(const std::string& text);
  void removeTemporaries();
  void keepAside(const std::string& reason);
  // An unreadable file that could not be moved aside is never written over.
  void guard(const std::string& reason);

  std::string name_;
  std::filesystem::path file_;
  StorageFileOps ops_;
  nlohmann::json data_ = nlohmann::json::object();
  std::filesystem::path brokenFile_;
  bool guarded_ = false;
  bool pending_ = false;
};

}  // namespace rt
