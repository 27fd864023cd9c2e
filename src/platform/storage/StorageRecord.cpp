#include "platform/storage/StorageRecord.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iostream>
#include <sstream>
#include <vector>

#include "platform/storage/RecordLock.hpp"

namespace rt {

namespace {

constexpr int kMaxDepth = 64;

void logLine(const std::string& text) { std::cerr << "frostpop: storage: " << text << '\n'; }

std::string utcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
  return buf;
}

// A temporary file a flush of the record at `file` makes: "<file>.<pid>.<six letters or digits>.tmp",
// or "<file>.tmp" as older games named it.
bool isTemporaryOf(const std::filesystem::path& file, const std::string& candidate) {
  const std::string base = file.filename().string();
  if (candidate == base + ".tmp") return true;
  const std::string prefix = base + ".", suffix = ".tmp";
  if (candidate.size() <= prefix.size() + suffix.size() || candidate.compare(0, prefix.size(), prefix) != 0 ||
      candidate.compare(candidate.size() - suffix.size(), suffix.size(), suffix) != 0)
    return false;
  const std::string middle =
      candidate.substr(prefix.size(), candidate.size() - prefix.size() - suffix.size());
  const auto dot = middle.find('.');
  if (dot == 0 || dot == std::string::npos || middle.size() - dot - 1 != 6) return false;
  for (std::size_t i = 0; i < middle.size(); ++i) {
    const char c = middle[i];
    const bool digit = c >= '0' && c <= '9';
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (i < dot ? !digit : i > dot && !digit && !letter) return false;
  }
  return true;
}

std::vector<std::filesystem::path> temporariesOf(const std::filesystem::path& file) {
  std::vector<std::filesystem::path> found;
  std::error_code ec;
  std::filesystem::directory_iterator it(file.parent_path(), ec), end;
  for (; !ec && it != end; it.increment(ec))
    if (isTemporaryOf(file, it->path().filename().string())) found.push_back(it->path());
  return found;
}

bool writeAll(int fd, const std::string& text) {
  const char* p = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

StorageFileOps StorageFileOps::system() {
  StorageFileOps ops;
  ops.rename = [](const std::filesystem::path& from, const std::filesystem::path& to, std::error_code& ec) {
    std::filesystem::rename(from, to, ec);
  };
  return ops;
}

StorageRecord::StorageRecord(std::string name, std::filesystem::path file, StorageFileOps ops)
    : name_(std::move(name)), file_(std::move(file)), ops_(std::move(ops)) {}

std::filesystem::path StorageRecord::lockFile() const {
  std::filesystem::path lock = file_;
  lock += ".lock";
  return lock;
}

void StorageRecord::removeTemporaries() {
  if (temporariesOf(file_).empty()) return;
  // A game saving now holds the lock for as long as its temporary file exists: with the lock
  // held, every temporary is one a killed or crashed game left. When it is busy, try next time.
  RecordLock lock(lockFile(), std::chrono::milliseconds(0));
  if (!lock.held()) return;
  int removed = 0;
  for (const auto& temp : temporariesOf(file_)) {
    std::error_code ec;
    if (std::filesystem::remove(temp, ec)) ++removed;
  }
  if (removed > 0)
    logLine("removed " + std::to_string(removed) +
            " temporary files left by an interrupted save of record \"" + name_ + "\"");
}

const nlohmann::json* StorageRecord::get(const std::string& key) const {
  auto it = data_.find(key);
  return it == data_.end() ? nullptr : &*it;
}

void StorageRecord::load() {
  data_ = nlohmann::json::object();
  guarded_ = false;
  removeTemporaries();
  std::error_code ec;
  auto status = std::filesystem::status(file_, ec);
  if (status.type() == std::filesystem::file_type::not_found) return;
  if (ec) {
    guard("cannot look at it: " + ec.message());
    return;
  }
  if (!std::filesystem::is_regular_file(status)) {
    keepAside("it is not a plain file");
    return;
  }
  auto bytes = std::filesystem::file_size(file_, ec);
  if (ec) {
    keepAside("its size cannot be read: " + ec.message());
    return;
  }
  if (bytes > kMaxFileBytes) {
    keepAside("it is " + std::to_string(bytes) + " bytes long");
    return;
  }
  std::ifstream in(file_, std::ios::binary);
  if (!in) {
    keepAside("it cannot be opened for reading");
    return;
  }
  std::stringstream text;
  text << in.rdbuf();
  in.close();

  auto depthGuard = [](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
    if (depth > kMaxDepth) throw std::runtime_error("values nested deeper than " + std::to_string(kMaxDepth));
    return true;
  };
  nlohmann::json parsed;
  try {
    parsed = nlohmann::json::parse(text.str(), depthGuard);
  } catch (const std::exception& e) {
    keepAside(e.what());
    return;
  }
  if (!parsed.is_object()) {
    keepAside("its top value is not a map");
    return;
  }
  data_ = std::move(parsed);
}

void StorageRecord::keepAside(const std::string& reason) {
  std::filesystem::path aside;
  std::string stem = (file_.parent_path() / (name_ + ".broken-" + utcStamp())).string();
  aside = stem;
  for (int i = 1; std::filesystem::exists(aside); ++i) aside = stem + "-" + std::to_string(i);
  std::error_code ec;
  ops_.rename(file_, aside, ec);
  if (ec) {
    guard(reason + ", and it could not be moved aside: " + ec.message());
    return;
  }
  brokenFile_ = aside;
  logLine("record \"" + name_ + "\" at " + file_.string() + " is unreadable (" + reason + "); kept it as " +
          aside.string() + " and opened the record empty");
}

void StorageRecord::guard(const std::string& reason) {
  guarded_ = true;
  logLine("record \"" + name_ + "\" at " + file_.string() + " is unreadable (" + reason +
          "); opened it empty and will not write over it");
}

bool StorageRecord::flush() {
  if (guarded_) {
    logLine("not writing record \"" + name_ + "\": its unreadable file at " + file_.string() +
            " is still in the way");
    return false;
  }
  // Compact, so the file is no larger than the data; a file the next open would refuse is not written.
  std::string text = data_.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  text += '\n';
  if (text.size() > kMaxFileBytes) {
    logLine("not writing record \"" + name_ + "\": it would be " + std::to_string(text.size()) +
            " bytes, more than the " + std::to_string(kMaxFileBytes) +
            " a record may hold; the old record stays");
    return false;
  }

  std::error_code ec;
  std::filesystem::path dir = file_.parent_path();
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    logLine("cannot create " + dir.string() + " for record \"" + name_ + "\": " + ec.message());
    return false;
  }

  // Another game on the same saves writes the record only while it holds the lock, so the file
  // is always one game's whole record.
  RecordLock lock(lockFile(), ops_.lockWait);
  if (!lock.held()) {
    logLine("cannot write record \"" + name_ + "\": no lock on " + lockFile().string() + " (" +
            lock.failure() + "); the old record stays");
    return false;
  }
  std::string pattern = file_.string() + "." + std::to_string(::getpid()) + ".XXXXXX.tmp";
  int fd = ::mkstemps(pattern.data(), 4);
  if (fd < 0) {
    logLine("cannot write record \"" + name_ + "\" beside " + file_.string() + ": " + std::strerror(errno));
    return false;
  }
  const std::filesystem::path temp = pattern;
  // As readable as a file the game opens plainly; mkstemps makes it private.
  ::fchmod(fd, 0644);
  bool ok = writeAll(fd, text) && ::fsync(fd) == 0;
  int savedErrno = errno;
  if (::close(fd) != 0) ok = false;
  if (!ok) {
    logLine("cannot write record \"" + name_ + "\" to " + temp.string() + ": " + std::strerror(savedErrno));
    std::filesystem::remove(temp, ec);
    return false;
  }
  ops_.rename(temp, file_, ec);
  if (ec) {
    logLine("cannot replace record \"" + name_ + "\" at " + file_.string() + ": " + ec.message() +
            "; the old record stays");
    std::error_code ignored;
    std::filesystem::remove(temp, ignored);
    return false;
  }
  // The rename itself is durable only once the directory entry is on disk.
  int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return true;
}

std::size_t StorageRecord::size() const {
  if (data_.empty()) return 0;
  return data_.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).size();
}

}  // namespace rt
