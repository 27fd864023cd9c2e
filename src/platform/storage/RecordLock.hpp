#pragma once

#include <chrono>
#include <filesystem>
#include <string>

namespace rt {

// An advisory lock on a lock file beside a record, shared by every game that saves in the same
// directory: while one holds it, no other writes the record or clears away its temporary files.
// Held from construction to destruction; the system lets go of it when the holder dies.
class RecordLock {
 public:
  // Tries for up to `wait` (at least once); creates the lock file when it is missing.
  RecordLock(const std::filesystem::path& file, std::chrono::milliseconds wait);
  ~RecordLock();
  RecordLock(const RecordLock&) = delete;
  RecordLock& operator=(const RecordLock&) = delete;

  bool held() const { return held_; }
  // Why the lock is not held; empty when it is.
  const std::string& failure() const { return failure_; }

 private:
  int fd_ = -1;
  bool held_ = false;
  std::string failure_;
};

}  // namespace rt
