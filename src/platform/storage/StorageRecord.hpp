#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <system_error>

namespace rt {

// The file operations a record uses to replace its file, replaceable so tests can fail them.
struct StorageFileOps {
  std::function<void(const std::filesystem::path& from, const std::filesystem::path& to, std::error_code& ec)>
      rename;

  static StorageFileOps system();
};

// One named record of the local storage: a map of keys to JSON values (maps, lists, numbers,
// booleans, text, null). Changes stay in memory until `flush` writes them atomically.
class StorageRecord {
 public:
  StorageRecord(std::string name, std::filesystem::path file, StorageFileOps ops);

  // Reads the record's file. A missing file gives an empty record; a file that cannot be read or
  // parsed, or that holds no map at its top, gives an empty record and is renamed aside with a
  // timestamp. When even the rename fails, the record opens empty and refuses to flush over it.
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

  // Writes a temporary file, syncs it and renames it over the record's file, so the file on disk
  // is always either the old record or the new one. False (with a log line) when any step fails;
  // the old file is then left as it was.
  bool flush();

  // Size in bytes of the record's data as it would be written; 0 for a record without keys.
  std::size_t size() const;

  // Where the last unreadable file was moved by `load`; empty when none was.
  const std::filesystem::path& brokenFile() const { return brokenFile_; }

 private:
  void keepAside(const std::string& reason);
  // An unreadable file that could not be moved aside is never written over.
  void guard(const std::string& reason);

  std::string name_;
  std::filesystem::path file_;
  StorageFileOps ops_;
  nlohmann::json data_ = nlohmann::json::object();
  std::filesystem::path brokenFile_;
  bool guarded_ = false;
};

}  // namespace rt
