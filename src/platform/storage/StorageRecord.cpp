#include "platform/storage/StorageRecord.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iostream>
#include <sstream>

namespace rt {

namespace {

// A record this game writes is a few kilobytes; anything far larger is not ours.
constexpr std::uintmax_t kMaxFileBytes = 16u << 20;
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

const nlohmann::json* StorageRecord::get(const std::string& key) const {
  auto it = data_.find(key);
  return it == data_.end() ? nullptr : &*it;
}

void StorageRecord::load() {
  data_ = nlohmann::json::object();
  guarded_ = false;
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
  std::error_code ec;
  std::filesystem::path dir = file_.parent_path();
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    logLine("cannot create " + dir.string() + " for record \"" + name_ + "\": " + ec.message());
    return false;
  }
  std::string text = data_.dump(1, ' ', false, nlohmann::json::error_handler_t::replace);
  text += '\n';
  std::filesystem::path temp = file_;
  temp += ".tmp";

  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    logLine("cannot write record \"" + name_ + "\" to " + temp.string() + ": " + std::strerror(errno));
    return false;
  }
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
