/*
 * Reads a record from its JSON file and saves it by replacing that file whole. load() begins with
 * an empty object and fills it only if the file passes every check; otherwise the file is moved
 * aside, or the record is guarded and flush() refuses to write. flush() takes the lock, serializes
 * the data and hands the text to write(). A busy lock sets pending_, which a later flush or the
 * destructor picks up.
 */
#include "platform/storage/StorageRecord.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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

// The stamp has no separators that would trouble a file name. It counts whole seconds, so two
// files kept within one second get the same stamp and freeName() tells them apart.
std::string utcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
  return buf;
}

// `stem`, or `stem` with "-1", "-2" ... when that name is taken: a kept file is never written over.
std::filesystem::path freeName(const std::string& stem) {
  std::filesystem::path name = stem;
  std::error_code ec;
  // symlink_status looks at a link itself, so a dangling link counts as a taken name.
  for (int i = 1; std::filesystem::exists(std::filesystem::symlink_status(name, ec)); ++i)
    name = stem + "-" + std::to_string(i);
  return name;
}

// A temporary file a flush of the record at `file` makes: "<file>.<pid>.<six letters or digits>.tmp",
// or "<file>.tmp" as older games named it.
bool isTemporaryOf(const std::filesystem::path& file, const std::string& candidate) {
  const std::string base = file.filename().string();
  if (candidate == base + ".tmp") return true;
  const std::string prefix = base + ".", suffix = ".tmp";
  // The length is tested first: it keeps the subtractions below from wrapping round and the prefix
  // and suffix from sharing characters.
  if (candidate.size() <= prefix.size() + suffix.size() || candidate.compare(0, prefix.size(), prefix) != 0 ||
      candidate.compare(candidate.size() - suffix.size(), suffix.size(), suffix) != 0)
    return false;
  const std::string middle =
      candidate.substr(prefix.size(), candidate.size() - prefix.size() - suffix.size());
  const auto dot = middle.find('.');
  // For "save.json.4711.aB3xY9.tmp" the middle is "4711.aB3xY9": the dot is at 4 and 11 - 4 - 1
  // leaves the six characters wanted.
  if (dot == 0 || dot == std::string::npos || middle.size() - dot - 1 != 6) return false;
  for (std::size_t i = 0; i < middle.size(); ++i) {
    const char c = middle[i];
    const bool digit = c >= '0' && c <= '9';
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    // Before the dot only digits pass, after it digits and letters; the dot itself passes, while a
    // second dot fails.
    if (i < dot ? !digit : i > dot && !digit && !letter) return false;
  }
  return true;
}

// A directory that cannot be opened, such as one not yet created, gives an empty list. The paths
// are gathered first, so the caller removes files only after the walk is over.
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
  // write() may take only part of the text: if 4 of 10 bytes go out, the next round starts at the
  // fifth with 6 left. On failure errno is left for the caller to report.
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
    // On POSIX, rename replaces an existing target in one step, which the whole-file guarantee of
    // write() rests on. Errors come back through ec, not as exceptions.
    std::filesystem::rename(from, to, ec);
  };
  return ops;
}

StorageRecord::StorageRecord(std::string name, std::filesystem::path file, StorageFileOps ops)
    : name_(std::move(name)), file_(std::move(file)), ops_(std::move(ops)) {}

StorageRecord::~StorageRecord() {
  // Only Deferred is logged here, since flush() has already logged a failure.
  if (flushPending() == FlushResult::Deferred)
    logLine("the last changes of record \"" + name_ + "\" were not written: another game held " +
            lockFile().string() + " to the end");
}

std::filesystem::path StorageRecord::lockFile() const {
  std::filesystem::path lock = file_;
  // Appends to the file name without a separator: "save.json" gives "save.json.lock". The lock
  // needs a file of its own, because each save puts a new file in the record's place and a lock on
  // the old one would guard nothing.
  lock += ".lock";
  return lock;
}

void StorageRecord::removeTemporaries() {
  // A look without the lock, so that the usual load with nothing to clean neither takes the lock
  // nor creates its file.
  if (temporariesOf(file_).empty()) return;
  // A game saving now holds the lock for as long as its temporary file exists: with the lock
  // held, every temporary is one a killed or crashed game left. When it is busy, try next time.
  RecordLock lock(lockFile(), std::chrono::milliseconds(0));
  if (!lock.held()) return;
  int removed = 0;
  // Listed again under the lock, because the first list may name files of a save that was then
  // still running.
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
  // The pointer leads into data_, so it must not be used after remove() of that key, clear() or
  // load().
  return it == data_.end() ? nullptr : &*it;
}

void StorageRecord::load() {
  // Set before any check, so every early return below leaves an empty but usable record. Clearing
  // guarded_ lets a new load() lift an earlier refusal to write.
  data_ = nlohmann::json::object();
  guarded_ = false;
  removeTemporaries();
  std::error_code ec;
  auto status = std::filesystem::status(file_, ec);
  // Tested before ec, which may be set for a missing file too; a first start would otherwise end
  // up guarded.
  if (status.type() == std::filesystem::file_type::not_found) return;
  if (ec) {
    // What lies there is unknown, so it is left in place instead of being renamed.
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
  // Checked before reading, so an oversized file is never pulled into memory. Exactly 16777216
  // bytes still passes, as it does in flush().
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
    // Throwing ends the parse; returning false would merely drop the value and carry on with a
    // partial record.
    if (depth > kMaxDepth) throw std::runtime_error("values nested deeper than " + std::to_string(kMaxDepth));
    return true;
  };
  nlohmann::json parsed;
  try {
    // Syntax errors and the depth limit both arrive in the handler below as std::exception, so
    // either one moves the file aside.
    parsed = nlohmann::json::parse(text.str(), depthGuard);
  } catch (const std::exception& e) {
    keepAside(e.what());
    return;
  }
  // The accessors use data_ by key, which a list, number or text at the top would not support.
  if (!parsed.is_object()) {
    keepAside("its top value is not a map");
    return;
  }
  data_ = std::move(parsed);
}

// After a successful rename the record's path is free and a later flush writes a new file there.
// The kept name is built from name_ without ".json", so removeTemporaries() does not take it for a
// temporary.
void StorageRecord::keepAside(const std::string& reason) {
  const std::filesystem::path aside =
      freeName((file_.parent_path() / (name_ + ".broken-" + utcStamp())).string());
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
  // Stays set until the next load(); until then each flush() returns Failed.
  guarded_ = true;
  logLine("record \"" + name_ + "\" at " + file_.string() + " is unreadable (" + reason +
          "); opened it empty and will not write over it");
}

FlushResult StorageRecord::flushPending(std::chrono::milliseconds lockWait) {
  return pending_ ? flush(lockWait) : FlushResult::Written;
}

FlushResult StorageRecord::flush(std::chrono::milliseconds lockWait) {
  // The old value is kept because pending_ is cleared at once: only a busy lock sets it again, so
  // a flush that fails is not repeated by flushPending(). It also limits the log to one line when
  // the waiting starts and one when the record is written, however many flushes are deferred
  // between.
  const bool waited = pending_;
  pending_ = false;
  if (guarded_) {
    logLine("not writing record \"" + name_ + "\": its unreadable file at " + file_.string() +
            " is still in the way");
    return FlushResult::Failed;
  }
  std::error_code ec;
  std::filesystem::path dir = file_.parent_path();
  // Must come before the lock, whose file lies in this directory. A directory that already exists
  // is no error.
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    logLine("cannot create " + dir.string() + " for record \"" + name_ + "\": " + ec.message());
    return FlushResult::Failed;
  }

  // Another game on the same saves writes the record only while it holds the lock, so the file
  // is always one game's whole record. The frame loop never waits for that game: the record stays
  // pending and a later flush writes it.
  auto lock = std::make_unique<RecordLock>(lockFile(), lockWait);
  // One repair and one more attempt, which may again wait up to lockWait. If the lock is still
  // unusable, the switch below goes on without it.
  if (lock->state() == RecordLock::State::Unusable && healLock(lock->failure()))
    lock = std::make_unique<RecordLock>(lockFile(), lockWait);
  switch (lock->state()) {
    case RecordLock::State::Busy:
      if (!waited)
        logLine("record \"" + name_ + "\" waits: another game holds " + lockFile().string() +
                "; it is written once the lock is free");
      pending_ = true;
      return FlushResult::Deferred;
    case RecordLock::State::Unusable:
      // The temporary file and the rename keep the record whole without it.
      logLine("writing record \"" + name_ + "\" without the lock on " + lockFile().string() + " (" +
              lock->failure() + ")");
      break;
    case RecordLock::State::Held:
      break;
  }

  // Compact, so the file is no larger than the data; a file the next open would refuse is not written.
  std::string text = data_.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  // The dump above puts a replacement character where text is not valid UTF-8 instead of throwing,
  // so one bad string does not stop the save.
  text += '\n';
  // The newline is counted, as in fits(). The test comes before any file is created, so a refusal
  // leaves the old record untouched.
  if (text.size() > kMaxFileBytes) {
    logLine("not writing record \"" + name_ + "\": it would be " + std::to_string(text.size()) +
            " bytes, more than the " + std::to_string(kMaxFileBytes) +
            " a record may hold; the old record stays");
    return FlushResult::Failed;
  }
  // The lock is a local object, so it is held until write() has renamed or removed its temporary
  // file.
  const FlushResult result = write(text);
  if (result == FlushResult::Written && waited)
    logLine("wrote record \"" + name_ + "\", which had waited for the lock");
  return result;
}

bool StorageRecord::healLock(const std::string& reason) {
  const std::filesystem::path lock = lockFile();
  std::error_code ec;
  // Looks at a link itself, not its target: a dangling link shows up as a link here, so it can be
  // moved aside instead of passing for a missing file.
  const auto status = std::filesystem::symlink_status(lock, ec);
  // A plain file is left where it is: another game may hold a lock on it.
  if (ec || status.type() == std::filesystem::file_type::regular ||
      status.type() == std::filesystem::file_type::not_found)
    return false;
  const std::filesystem::path aside = freeName(lock.string() + ".broken-" + utcStamp());
  ops_.rename(lock, aside, ec);
  if (ec) {
    logLine("the lock file " + lock.string() + " of record \"" + name_ + "\" cannot be used (" + reason +
            "), and it could not be moved aside: " + ec.message());
    return false;
  }
  logLine("the lock file " + lock.string() + " of record \"" + name_ + "\" could not be used (" + reason +
          "); kept it as " + aside.string() + " and made a fresh one");
  return true;
}

// The temporary file is made in the record's own directory because rename cannot cross file
// systems. Its name carries the process id and six random characters, the pattern isTemporaryOf()
// recognises after a crash.
FlushResult StorageRecord::write(const std::string& text) {
  std::error_code ec;
  std::string pattern = file_.string() + "." + std::to_string(::getpid()) + ".XXXXXX.tmp";
  // The 4 is the length of ".tmp". The call overwrites the six X characters in place, so pattern
  // holds the real name only afterwards.
  int fd = ::mkstemps(pattern.data(), 4);
  if (fd < 0) {
    logLine("cannot write record \"" + name_ + "\" beside " + file_.string() + ": " + std::strerror(errno));
    return FlushResult::Failed;
  }
  const std::filesystem::path temp = pattern;
  // As readable as a file the game opens plainly; mkstemps makes it private.
  ::fchmod(fd, 0644);
  // The data is synced before the rename; otherwise a power cut could leave the record's name on a
  // file whose contents never reached the disk.
  bool ok = writeAll(fd, text) && ::fsync(fd) == 0;
  // Saved now, because close() may change errno before the message is built.
  int savedErrno = errno;
  // Some file systems report a delayed write error only at close, so this counts as a failure as
  // well.
  if (::close(fd) != 0) ok = false;
  if (!ok) {
    logLine("cannot write record \"" + name_ + "\" to " + temp.string() + ": " + std::strerror(savedErrno));
    std::filesystem::remove(temp, ec);
    return FlushResult::Failed;
  }
  // Anyone opening the record sees either the old file or the new one, never a half-written one.
  ops_.rename(temp, file_, ec);
  if (ec) {
    logLine("cannot replace record \"" + name_ + "\" at " + file_.string() + ": " + ec.message() +
            "; the old record stays");
    std::error_code ignored;
    std::filesystem::remove(temp, ignored);
    return FlushResult::Failed;
  }
  // The rename itself is durable only once the directory entry is on disk.
  const std::filesystem::path dir = file_.parent_path();
  int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // By now the new file is in place, so the outcome of this sync does not change the result.
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return FlushResult::Written;
}

std::size_t StorageRecord::size() const {
  if (data_.empty()) return 0;
  // Serializes the whole record at each call, with the same settings as flush(), so the count
  // matches the written text without its newline.
  return data_.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).size();
}

bool StorageRecord::fits() const {
  // The file is the compact text and a newline ("{}" for a record without keys).
  return std::max<std::size_t>(size(), 2) + 1 <= kMaxFileBytes;
}

}  // namespace rt
