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
  enum class State {
    Held,
    Busy,      // another game holds it
    Unusable,  // the lock file cannot be opened or locked at all (see failure)
  };

  // Tries for up to `wait` (at least once); creates the lock file when it is missing.
  RecordLock(const std::filesystem::path& file, std::chrono::milliseconds wait);
  ~RecordLock();
  RecordLock(const RecordLock&) = delete;
  RecordLock& operator=(const RecordLock&) = delete;

  State state() const { return state_; }
  bool held() const { return state_ == State::Held; }
  // Why the lock is not held; empty when it is.
  const std::string& failure() const { return failure_; }

 private:
  int fd_ = -1;
  State state_ = State::Unusable;
  std::string failure_;
};

}  // namespace rt
