/*
 * Opens the lock file, then tries a non-blocking flock over and over until it succeeds, fails for
 * good or runs out of time. Early returns on errors leave state_ at its initial Unusable.
 */
#include "platform/storage/RecordLock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

namespace rt {

RecordLock::RecordLock(const std::filesystem::path& file, std::chrono::milliseconds wait) {
  // Close-on-exec matters: a program started meanwhile would otherwise inherit the descriptor and
  // keep the lock alive.
  fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd_ < 0) {
    failure_ = std::string("cannot open it: ") + std::strerror(errno);
    return;
  }
  const auto deadline = std::chrono::steady_clock::now() + wait;
  for (;;) {
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
      state_ = State::Held;
      return;
    }
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) {
      failure_ = std::string("cannot lock it: ") + std::strerror(errno);
      return;
    }
    // Checked after an attempt, so a wait of zero still tries once.
    if (std::chrono::steady_clock::now() >= deadline) {
      state_ = State::Busy;
      failure_ = "another game holds it";
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

RecordLock::~RecordLock() {
  // Closing the only descriptor of the lock file lets go of the lock.
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace rt
