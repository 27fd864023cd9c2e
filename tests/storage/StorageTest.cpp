/*
 * Exercises saved records in real temporary directories: values change in memory, a flush puts
 * them on disk, and a second Storage on the same directory reads them back as a restarted game
 * would. That second Storage is needed because one Storage hands out the record it already holds.
 * Trouble is caused by damaged or foreign files written beforehand, by a replaced rename
 * operation, and by held locks or forked processes competing for the same record. Captured stderr
 * shows whether the player's log tells of it.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/storage/Storage.hpp"
#include "storage/TempDir.hpp"

namespace {

using nlohmann::json;

// Written means the values are on disk; Deferred means another game holds the lock and the values
// wait in memory; Failed means the flush gave up and what was on disk stays.
constexpr auto kWritten = rt::FlushResult::Written;
constexpr auto kDeferred = rt::FlushResult::Deferred;
constexpr auto kFailed = rt::FlushResult::Failed;

// Binary, so that comparisons are byte for byte. A missing file reads as an empty string.
std::string readFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Replaces whatever the file held; the stream closes on return, so the text is on disk for whoever
// opens it next.
void writeFile(const std::filesystem::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary);
  out << text;
}

// Names without their directory, subdirectories included but not entered. Directory order is
// unspecified, so they are sorted to compare with a fixed list.
std::vector<std::filesystem::path> filesIn(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> out;
  for (auto& e : std::filesystem::directory_iterator(dir)) out.push_back(e.path().filename());
  std::sort(out.begin(), out.end());
  return out;
}

TEST(Storage, EveryValueKindSurvivesARestart) {
  TempDir dir;
  // The JSON library turns a braced list into a map when each element is a pair starting with a
  // string, and into a list otherwise: "map" becomes a map, {"l3", "l4"} stays a list.
  json value = {{"map", {{"l1", 12}, {"l2", 0}}},
                {"list", {"l3", "l4"}},
                {"unsigned", 4294967295u},
                {"negative", -7},
                {"real", 0.25},
                {"yes", true},
                {"no", false},
                {"text", "snow \xe2\x9d\x84 \"quoted\""},
                {"nothing", nullptr},
                {"emptyMap", json::object()},
                {"emptyList", json::array()}};
  {
    // The inner scope ends the first storage and its record before the file is opened again, so
    // nothing can come from memory.
    rt::Storage storage(dir.path());
    auto record = storage.open("progress2");
    ASSERT_TRUE(record);
    for (auto& [k, v] : value.items()) record->set(k, v);
    ASSERT_EQ(record->flush(), kWritten);
  }
  rt::Storage again(dir.path());
  auto record = again.open("progress2");
  ASSERT_TRUE(record);
  EXPECT_EQ(record->data(), value);
  EXPECT_TRUE(record->get("unsigned")->is_number_unsigned());
  EXPECT_TRUE(record->get("real")->is_number_float());
  // A stored null gives a pointer to a null value, an absent key gives a null pointer; callers can
  // tell the two apart.
  EXPECT_TRUE(record->get("nothing")->is_null());
  EXPECT_EQ(record->get("absent"), nullptr);
  EXPECT_GT(record->size(), 0u);
}

TEST(Storage, ChangesReachDiskOnlyAtFlush) {
  TempDir dir;
  rt::Storage storage(dir.path());
  auto record = storage.open("progress2");
  EXPECT_EQ(record->size(), 0u);
  record->set("gameCoin", 6);
  EXPECT_FALSE(std::filesystem::exists(record->file()));
  ASSERT_EQ(record->flush(), kWritten);
  // Changed in memory but not flushed: the other storage must still find 6.
  record->set("gameCoin", 3);
  rt::Storage other(dir.path());
  EXPECT_EQ(other.open("progress2")->data(), json({{"gameCoin", 6}}));
}

TEST(Storage, OpeningANameTwiceGivesTheSameRecord) {
  TempDir dir;
  rt::Storage storage(dir.path());
  auto a = storage.open("progress2");
  a->set("k", 1);
  // The same object, not an equal copy: two copies would overwrite each other's changes at flush.
  EXPECT_EQ(storage.open("progress2"), a);
  EXPECT_NE(storage.open("other"), a);
}

TEST(Storage, AFailedRenameLeavesTheOldRecord) {
  TempDir dir;
  bool failRename = false;
  rt::StorageFileOps ops = rt::StorageFileOps::system();
  auto realRename = ops.rename;
  // Captures by reference, so the flag can be switched while the storage is in use; the flag and
  // realRename are declared before the storage and outlive it.
  ops.rename = [&](const std::filesystem::path& from, const std::filesystem::path& to, std::error_code& ec) {
    if (failRename) {
      ec = std::make_error_code(std::errc::io_error);
      return;
    }
    realRename(from, to, ec);
  };
  rt::Storage storage(dir.path(), ops);
  auto record = storage.open("progress2");
  record->set("topScores", {{"l1", 10}});
  ASSERT_EQ(record->flush(), kWritten);
  std::string before = readFile(record->file());

  record->set("topScores", {{"l1", 20}});
  // A flush writes a temporary file and then renames it over the record, so a failure at this step
  // must leave the old bytes as they were and take the temporary away.
  failRename = true;
  testing::internal::CaptureStderr();
  EXPECT_EQ(record->flush(), kFailed);
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("old record stays"), std::string::npos) << log;

  EXPECT_EQ(readFile(record->file()), before);
  EXPECT_EQ(filesIn(dir.path()),
            (std::vector<std::filesystem::path>{"progress2.json", "progress2.json.lock"}))
      << "temp file left";
  // Memory keeps the newer values, and the next flush tries again.
  failRename = false;
  EXPECT_EQ(record->flush(), kWritten);
  rt::Storage other(dir.path());
  EXPECT_EQ(other.open("progress2")->data()["topScores"]["l1"], 20);
}

TEST(Storage, AnUnreadableFileOpensEmptyAndIsKeptAside) {
  struct Case {
    const char* what;
    std::string text;
  };
  // Not all of these are broken JSON: the short list and the number parse well, but a record has
  // to be a map at the top.
  const Case cases[] = {
      {"cut short", "{\"topScores\": {\"l1\": 1"},
      {"not json", "garbage"},
      {"a list at the top", "[1, 2, 3]"},
      {"a number at the top", "42"},
      {"empty file", ""},
      {"invalid utf-8", "{\"a\": \"\xff\xfe\"}"},
      {"nested too deep", std::string(200, '[') + std::string(200, ']')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    writeFile(dir.path() / "progress2.json", c.text);
    rt::Storage storage(dir.path());
    testing::internal::CaptureStderr();
    auto record = storage.open("progress2");
    std::string log = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->size(), 0u);
    // An empty map and not null, so the record can be used at once.
    EXPECT_TRUE(record->data().is_object());
    EXPECT_NE(log.find("unreadable"), std::string::npos) << log;
    ASSERT_FALSE(record->brokenFile().empty());
    // rfind with position 0 looks at the start alone, so a result of 0 means "begins with".
    EXPECT_EQ(record->brokenFile().filename().string().rfind("progress2.broken-", 0), 0u);
    EXPECT_EQ(readFile(record->brokenFile()), c.text);
    // The bad file was moved and not copied, which leaves the name free for the fresh record.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "progress2.json"));

    // Writing the fresh record never touches the kept file.
    record->set("gameCoin", 6);
    ASSERT_EQ(record->flush(), kWritten);
    EXPECT_EQ(readFile(record->brokenFile()), c.text);
  }
}

TEST(Storage, SomethingElseInThePlaceOfTheFileIsKeptAside) {
  TempDir dir;
  // A directory with something in it: a rename can move it as a whole, and a flush could not
  // replace it with a file.
  std::filesystem::create_directory(dir.path() / "progress2.json");
  writeFile(dir.path() / "progress2.json" / "inside", "x");
  rt::Storage storage(dir.path());
  testing::internal::CaptureStderr();
  auto record = storage.open("progress2");
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(record->size(), 0u);
  EXPECT_TRUE(std::filesystem::exists(record->brokenFile() / "inside"));
  record->set("gameCoin", 6);
  EXPECT_EQ(record->flush(), kWritten);
}

TEST(Storage, AnUnreadableFileThatCannotBeMovedIsNeverWrittenOver) {
  TempDir dir;
  writeFile(dir.path() / "progress2.json", "{broken");
  rt::StorageFileOps ops;
  // Every rename fails here, including the one that would move the unreadable file aside.
  ops.rename = [](const std::filesystem::path&, const std::filesystem::path&, std::error_code& ec) {
    ec = std::make_error_code(std::errc::permission_denied);
  };
  rt::Storage storage(dir.path(), ops);
  testing::internal::CaptureStderr();
  auto record = storage.open("progress2");
  record->set("gameCoin", 6);
  // Since the file could not be kept aside, writing would destroy the one copy of it, so the flush
  // refuses.
  EXPECT_EQ(record->flush(), kFailed);
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("will not write over it"), std::string::npos) << log;
  EXPECT_EQ(readFile(dir.path() / "progress2.json"), "{broken");
  // Refused before anything was created: neither a lock file nor a temporary is there.
  EXPECT_EQ(filesIn(dir.path()), std::vector<std::filesystem::path>{"progress2.json"});
}

TEST(Storage, TwoBrokenFilesInOneSecondAreBothKept) {
  TempDir dir;
  for (int i = 0; i < 2; ++i) {
    writeFile(dir.path() / "progress2.json", "broken " + std::to_string(i));
    // A new storage in each pass, so that the file is read again and not answered from memory.
    rt::Storage storage(dir.path());
    testing::internal::CaptureStderr();
    storage.open("progress2");
    testing::internal::GetCapturedStderr();
  }
  // The names of kept files carry a time in seconds, so the second one needs a different name or
  // it would replace the first.
  EXPECT_EQ(filesIn(dir.path()).size(), 2u);
}

TEST(Storage, RecordNamesAreChecked) {
  struct Case {
    std::string name;
    bool valid;
  };
  const Case cases[] = {{"progress2", true},
                        {"my-record_1.v2", true},
                        {"", false},
                        {"../progress2", false},
                        {"a/b", false},
                        {".hidden", false},
                        {"..", false},
                        {"a\\b", false},
                        {std::string(65, 'a'), false},
                        {std::string("a\0b", 3), false}};
  TempDir dir;
  rt::Storage storage(dir.path());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(rt::Storage::isValidName(c.name), c.valid);
    testing::internal::CaptureStderr();
    auto record = storage.open(c.name);
    testing::internal::GetCapturedStderr();
    // A refused name gives a null record, so callers must check before using it.
    EXPECT_EQ(record != nullptr, c.valid);
  }
}

TEST(Storage, DefaultDirectoryFollowsXdgDataHome) {
  // setenv may invalidate the pointers getenv returned, so the values are copied first; afterwards
  // the pointers serve just to tell whether a variable was set. The checks below are EXPECT, as an
  // ASSERT would return early and leave the changed environment to later tests.
  const char* oldXdg = std::getenv("XDG_DATA_HOME");
  std::string savedXdg = oldXdg ? oldXdg : "";
  const char* oldHome = std::getenv("HOME");
  std::string savedHome = oldHome ? oldHome : "";

  setenv("HOME", "/home/player", 1);
  setenv("XDG_DATA_HOME", "/data", 1);
  EXPECT_EQ(rt::Storage::defaultDirectory(), std::filesystem::path("/data/frostpop"));
  // A relative XDG_DATA_HOME counts as unset, so the path falls back to the one under HOME.
  setenv("XDG_DATA_HOME", "relative/path", 1);
  EXPECT_EQ(rt::Storage::defaultDirectory(), std::filesystem::path("/home/player/.local/share/frostpop"));
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(rt::Storage::defaultDirectory(), std::filesystem::path("/home/player/.local/share/frostpop"));

  // The variable is unset at this point, so it needs restoring only if it had a value. HOME was
  // replaced, so it must be either restored or removed.
  if (oldXdg) setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
  if (oldHome)
    setenv("HOME", savedHome.c_str(), 1);
  else
    unsetenv("HOME");
}

TEST(Storage, FlushCreatesTheDirectory) {
  TempDir dir;
  // Two levels are missing: the whole path is created, not just its last part.
  rt::Storage storage(dir.path() / "deep" / "frostpop");
  auto record = storage.open("progress2");
  record->set("music", false);
  ASSERT_EQ(record->flush(), kWritten);
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "deep" / "frostpop" / "progress2.json"));
}

// What one writer of the race below flushes in its round: every entry of "marks" repeats the
// writer and the round, so a record put together from two writers' files shows at once.
json raceRecord(int writer, int round) {
  // Writer 2 in round 149 writes 4000 times 200149. The marks of two writers or two rounds cannot
  // coincide while rounds stay below 100000.
  json marks = json::array();
  for (int i = 0; i < 4000; ++i) marks.push_back(writer * 100000 + round);
  return {{"writer", writer}, {"round", round}, {"marks", marks}};
}

bool isOneWritersRecord(const json& data) {
  // Comes first because reading an absent key of a const map with [] is undefined in the JSON
  // library.
  if (!data.contains("writer") || !data.contains("round") || !data.contains("marks")) return false;
  const json mark = data["writer"].get<int>() * 100000 + data["round"].get<int>();
  const json& marks = data["marks"];
  // The count matters as well as the values: a list that lost some of its marks would still hold
  // equal ones.
  return marks.size() == 4000 &&
         std::all_of(marks.begin(), marks.end(), [&](const json& m) { return m == mark; });
}

TEST(Storage, TwoGamesFlushingAtOnceAlwaysLeaveOneWritersWholeRecord) {
  TempDir dir;
  constexpr int kRounds = 150;
  std::vector<pid_t> writers;
  for (int writer = 1; writer <= 2; ++writer) {
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // The child leaves through _exit, so neither the destructors of this test nor the test
    // runner's own exit work happen a second time. It reports through its exit status, because a
    // failed expectation in the child would not reach the parent.
    if (pid == 0) {
      // A second game on the same saves: its own storage, flushing as fast as it can and
      // reading back what is on disk after each flush. Exit status: 1 a flush failed, 2 a read
      // found no writer's whole record.
      rt::Storage storage(dir.path());
      auto record = storage.open("progress2");
      int status = 0;
      for (int round = 0; round < kRounds; ++round) {
        record->data() = raceRecord(writer, round);
        // A game that may wait: this test is about whole records, not about waiting.
        if (record->flush(std::chrono::seconds(5)) != kWritten) status |= 1;
        std::ifstream in(record->file(), std::ios::binary);
        // With false as the last argument a parse error gives a discarded value and no exception,
        // which the next line counts as a mixed record.
        json onDisk = json::parse(in, nullptr, false);
        if (onDisk.is_discarded() || !isOneWritersRecord(onDisk)) status |= 2;
      }
      ::_exit(status);
    }
    writers.push_back(pid);
  }

  // Meanwhile a third game starts again and again, as a player would, and reads what is there.
  int reads = 0, mixed = 0, running = 2;
  // Goes on until both writers have been reaped, so the reads overlap with their flushes.
  while (running > 0) {
    for (pid_t& pid : writers) {
      int status = 0;
      // Without waiting, so that reading goes on meanwhile. A reaped writer's pid is set to 0
      // below and must be skipped, since waitpid(0) would wait for any child of the process group.
      if (pid > 0 && ::waitpid(pid, &status, WNOHANG) == pid) {
        // The exit status has a meaning only for a child that exited by itself.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status) & 1, 0) << "a flush failed";
        EXPECT_EQ(WEXITSTATUS(status) & 2, 0) << "a writer read back a mixed record";
        pid = 0;
        --running;
      }
    }
    rt::Storage storage(dir.path());
    testing::internal::CaptureStderr();
    auto record = storage.open("progress2");
    std::string log = testing::internal::GetCapturedStderr();
    // An empty record with a log line is different: a file was there and could not be read, so it
    // counts as a read and as mixed.
    if (record->size() == 0 && log.empty()) continue;  // nothing written yet
    ++reads;
    if (!record->brokenFile().empty() || !isOneWritersRecord(record->data())) ++mixed;
  }
  // Without this, no reads at all would pass as no mixed reads.
  EXPECT_GT(reads, 0);
  EXPECT_EQ(mixed, 0) << "of " << reads << " reads";

  rt::Storage storage(dir.path());
  auto last = storage.open("progress2");
  EXPECT_TRUE(isOneWritersRecord(last->data()));
  // Either writer may come last, but both end with round 149.
  EXPECT_EQ(last->data()["round"], kRounds - 1);
  EXPECT_EQ(filesIn(dir.path()),
            (std::vector<std::filesystem::path>{"progress2.json", "progress2.json.lock"}));
}

TEST(Storage, TemporariesLeftByAnInterruptedFlushAreRemovedAtTheNextOpen) {
  TempDir dir;
  // A temporary is recognised by the whole shape of its name: the record's file name, a number,
  // six characters and ".tmp", or the file name with ".tmp" alone. "progress2.json.12.abc.tmp"
  // below has three characters in place of six and stays.
  const std::vector<std::filesystem::path> leftovers = {
      "progress2.json.tmp",              // an older game's temporary
      "progress2.json.4242.a1B2c3.tmp",  // killed between writing and renaming
      "progress2.json.7.ZZZZZZ.tmp",
  };
  const std::vector<std::filesystem::path> others = {
      "progress2.broken-20261231T003216Z",  // a kept unreadable record
      "other.json.4242.a1B2c3.tmp",         // another record's
      "progress2.json.json.5.abcdef.tmp",   // the record named "progress2.json"
      "progress2.json.notes.tmp",           // not a temporary this game makes
      "progress2.json.12.abc.tmp",
  };
  writeFile(dir.path() / "progress2.json", R"({"gameCoin": 4})");
  for (auto& name : leftovers) writeFile(dir.path() / name, "{\"gameCoin\": ");
  for (auto& name : others) writeFile(dir.path() / name, "x");

  // While another game is saving, what looks left over may be its live temporary: it stays.
  {
    // flock locks belong to the opened file description, so a second open in the same process
    // conflicts just as another game's would. O_CREAT is needed because no flush has made the lock
    // file yet.
    int lock = ::open((dir.path() / "progress2.json.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(::flock(lock, LOCK_EX), 0);
    rt::Storage storage(dir.path());
    // Opening neither waits for the lock nor fails without it: the record is read and just the
    // cleaning is skipped.
    EXPECT_EQ(storage.open("progress2")->data(), json({{"gameCoin", 4}}));
    for (auto& name : leftovers) EXPECT_TRUE(std::filesystem::exists(dir.path() / name)) << name;
    ::close(lock);
  }

  // The same open with the lock now free: this time the three leftovers go and the other files
  // stay.
  rt::Storage storage(dir.path());
  testing::internal::CaptureStderr();
  auto record = storage.open("progress2");
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(record->data(), json({{"gameCoin", 4}}));
  EXPECT_NE(log.find("removed 3 temporary files"), std::string::npos) << log;
  for (auto& name : leftovers) EXPECT_FALSE(std::filesystem::exists(dir.path() / name)) << name;
  for (auto& name : others) EXPECT_TRUE(std::filesystem::exists(dir.path() / name)) << name;
}

TEST(Storage, AGameKilledWhileSavingLeavesAWholeRecordAndNothingElse) {
  TempDir dir;
  {
    rt::Storage storage(dir.path());
    auto record = storage.open("progress2");
    // A whole record from the start, so that a child killed before its first flush still leaves
    // one to find.
    record->data() = raceRecord(0, 0);
    ASSERT_EQ(record->flush(), kWritten);
  }
  // The wait before each kill grows from 1 ms to 9.7 ms (1000 + 300 × 29 µs), so the kills land at
  // different points of opening and saving.
  for (int kill = 0; kill < 30; ++kill) {
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      rt::Storage storage(dir.path());
      auto record = storage.open("progress2");
      // Has no end of its own; the parent's SIGKILL stops it, which gives the child no chance to
      // clean up.
      for (int round = 0;; ++round) {
        record->data() = raceRecord(1, round);
        record->flush();
      }
    }
    ::usleep(1000 + 300 * kill);
    ::kill(pid, SIGKILL);
    // Waits until the child is really gone, so that the next one does not run beside it.
    int status = 0;
    ::waitpid(pid, &status, 0);
  }
  rt::Storage storage(dir.path());
  testing::internal::CaptureStderr();
  // This open also clears away a temporary the last child may have left, so the file list below
  // has two names.
  auto record = storage.open("progress2");
  testing::internal::GetCapturedStderr();
  EXPECT_TRUE(record->brokenFile().empty());
  // Whose record it is stays open: writer 0's if no child finished a flush, otherwise one of
  // writer 1's.
  EXPECT_TRUE(isOneWritersRecord(record->data()));
  EXPECT_EQ(filesIn(dir.path()),
            (std::vector<std::filesystem::path>{"progress2.json", "progress2.json.lock"}));
}

// Another game on the same saves, holding the record's lock until it lets go.
class OtherGame {
 public:
  explicit OtherGame(const std::filesystem::path& lock)
      : fd_(::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
    // A constructor cannot use ASSERT, which returns from the function, so failures are reported
    // with EXPECT.
    EXPECT_GE(fd_, 0);
    // LOCK_NB makes a lock that is already held a failed check instead of a test that hangs.
    EXPECT_EQ(::flock(fd_, LOCK_EX | LOCK_NB), 0);
  }
  ~OtherGame() { letGo(); }
  // Closing the descriptor releases the lock. It may be called twice, as the destructor calls it
  // again; the -1 keeps a closed number, which may by then belong to another file, from being
  // closed again.
  void letGo() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

// A file that cannot be parsed gives a discarded value, so a comparison fails and no exception
// ends the test.
json onDisk(const std::filesystem::path& file) { return json::parse(readFile(file), nullptr, false); }

// Moves on by one character after each match, so overlapping ones count too: "aa" is found twice
// in "aaa".
std::size_t countOf(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(Storage, AFlushWhileAnotherGameHoldsTheLockIsDeferredAndWrittenOnceItIsFree) {
  enum class Then { NextFlush, FlushPending, LetGoOfTheRecord };
  struct Case {
    const char* what;
    Then then;
  };
  const Case cases[] = {
      {"the next save", Then::NextFlush},
      {"the storage's pending flush, as every frame runs it", Then::FlushPending},
      {"letting go of the record, as the game ends", Then::LetGoOfTheRecord},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    rt::Storage storage(dir.path());
    auto record = storage.open("progress2");
    const std::filesystem::path file = record->file();
    record->set("gameCoin", 4);
    ASSERT_EQ(record->flush(), kWritten);
    EXPECT_FALSE(record->pending());

    // Taken after the first flush, which needed the lock itself.
    OtherGame other(dir.path() / "progress2.json.lock");
    testing::internal::CaptureStderr();
    // The menu's sound switch saves twice; neither save waits for the other game.
    record->set("sound", false);
    EXPECT_EQ(record->flush(), kDeferred);
    record->set("music", false);
    EXPECT_EQ(record->flush(), kDeferred);
    // A third try under the held lock: it changes nothing, and the three tries together log one
    // message, so a game calling this each frame does not fill the log.
    storage.flushPending();
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(record->pending());
    EXPECT_EQ(countOf(log, "waits"), 1u) << log;
    EXPECT_NE(log.find("progress2.json.lock"), std::string::npos) << log;
    EXPECT_EQ(onDisk(file), json({{"gameCoin", 4}})) << "the old record stays meanwhile";

    other.letGo();
    testing::internal::CaptureStderr();
    switch (c.then) {
      case Then::NextFlush:
        record->set("gameCoin", 5);
        EXPECT_EQ(record->flush(), kWritten);
        break;
      case Then::FlushPending:
        storage.flushPending();
        break;
      case Then::LetGoOfTheRecord:
        // Drops the test's handle while the storage still lives, so the pending values must be
        // written by the record's own end.
        record.reset();
        break;
    }
    testing::internal::GetCapturedStderr();
    // Both switches come from deferred saves, so neither may be lost, whichever way the write
    // happens. The 5 was set just in the case that flushes again; elsewhere the coins stay 4.
    const json expected = {
        {"gameCoin", c.then == Then::NextFlush ? 5 : 4}, {"sound", false}, {"music", false}};
    EXPECT_EQ(onDisk(file), expected);
    if (record) {
      EXPECT_FALSE(record->pending());
    }
  }
}

TEST(Storage, ALockFileThatCannotBeOpenedIsKeptAsideAndAFreshOneMade) {
  struct Case {
    const char* what;
    // Puts something at the lock's path that cannot be opened as a lock file, each case in its own
    // way.
    std::function<void(const std::filesystem::path& dir, const std::filesystem::path& lock)> make;
  };
  const Case cases[] = {
      {"a directory",
       [](const std::filesystem::path&, const std::filesystem::path& lock) {
         std::filesystem::create_directory(lock);
         writeFile(lock / "inside", "x");
       }},
      {"a dangling link",
       [](const std::filesystem::path& dir, const std::filesystem::path& lock) {
         // The directory "gone" does not exist, so opening with O_CREAT cannot make the link's
         // target either.
         std::filesystem::create_symlink(dir / "gone" / "progress2.json.lock", lock);
       }},
      {"a link to a directory",
       [](const std::filesystem::path& dir, const std::filesystem::path& lock) {
         std::filesystem::create_directory(dir / "elsewhere");
         std::filesystem::create_symlink(dir / "elsewhere", lock);
       }},
      {"a link to itself",
       [](const std::filesystem::path&, const std::filesystem::path& lock) {
         std::filesystem::create_symlink(lock, lock);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::filesystem::path lock = dir.path() / "progress2.json.lock";
    c.make(dir.path(), lock);
    // symlink_status looks at the link itself; status would follow it and could not tell that the
    // link was kept as a link.
    const auto kind = std::filesystem::symlink_status(lock).type();
    rt::Storage storage(dir.path());
    auto record = storage.open("progress2");
    record->set("gameCoin", 9);
    testing::internal::CaptureStderr();
    EXPECT_EQ(record->flush(), kWritten);
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("kept it as"), std::string::npos) << log;
    EXPECT_EQ(onDisk(record->file()), json({{"gameCoin", 9}}));

    // What stood in the way is kept as it was, and the fresh lock file is a lock again.
    std::vector<std::filesystem::path> kept;
    for (auto& name : filesIn(dir.path()))
      if (name.string().rfind("progress2.json.lock.broken-", 0) == 0) kept.push_back(dir.path() / name);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(std::filesystem::symlink_status(kept[0]).type(), kind);
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(lock)));
    // Takes the fresh lock file from outside. The deferred flush that follows proves that the
    // storage locks this same file and did not just go on without a lock.
    OtherGame other(lock);
    record->set("gameCoin", 10);
    testing::internal::CaptureStderr();
    EXPECT_EQ(record->flush(), kDeferred);
    testing::internal::GetCapturedStderr();
  }
}

TEST(Storage, ALockFileThatCannotBeMovedAsideDoesNotStopTheSave) {
  TempDir dir;
  const std::filesystem::path lock = dir.path() / "progress2.json.lock";
  std::filesystem::create_directory(lock);
  rt::StorageFileOps ops = rt::StorageFileOps::system();
  auto rename = ops.rename;
  // Fails for the lock's path alone, so the rename that puts the record in place still works.
  ops.rename = [&](const std::filesystem::path& from, const std::filesystem::path& to, std::error_code& ec) {
    if (from == lock)
      ec = std::make_error_code(std::errc::permission_denied);
    else
      rename(from, to, ec);
  };
  rt::Storage storage(dir.path(), ops);
  auto record = storage.open("progress2");
  // Two saves, because the obstacle stays: each one has to meet it again, write all the same and
  // say so.
  for (int coins : {9, 8}) {
    record->set("gameCoin", coins);
    testing::internal::CaptureStderr();
    EXPECT_EQ(record->flush(), kWritten);
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("without the lock"), std::string::npos) << log;
    EXPECT_EQ(onDisk(record->file()), json({{"gameCoin", coins}}));
  }
  EXPECT_TRUE(std::filesystem::is_directory(lock));
  EXPECT_EQ(filesIn(dir.path()),
            (std::vector<std::filesystem::path>{"progress2.json", "progress2.json.lock"}));
}

// A record nested `depth` maps deep around a list of `count` zeros: indentation makes it grow far
// more than its values do.
json deepRecord(int depth, int count) {
  json inner = json::array();
  for (int i = 0; i < count; ++i) inner.push_back(0);
  // Wraps the list from the inside out: deepRecord(2, 3) gives {"d":{"d":[0,0,0]}}. Moving avoids
  // copying the list at each level.
  for (int d = 0; d < depth; ++d) inner = json{{"d", std::move(inner)}};
  return inner;
}

TEST(Storage, WhatAFlushWritesTheNextOpenReads) {
  TempDir dir;
  // Written with indentation this would be over 16 MiB: a record the next start sets aside.
  const json big = deepRecord(50, 400000);
  // Makes sure the record would be too large with indentation, or the test would prove nothing.
  // Each zero would take a line of about 54 bytes (51 spaces, the digit, a comma and the line
  // end), over 21 million in all; without indentation it takes 2 bytes, about 800,000 in all. The
  // 1 is the newline at the end.
  ASSERT_GT(big.dump(1).size() + 1, rt::StorageRecord::kMaxFileBytes);
  {
    rt::Storage storage(dir.path());
    auto record = storage.open("progress2");
    record->data() = big;
    ASSERT_EQ(record->flush(), kWritten);
    EXPECT_LE(std::filesystem::file_size(record->file()), rt::StorageRecord::kMaxFileBytes);
  }
  rt::Storage again(dir.path());
  testing::internal::CaptureStderr();
  auto record = again.open("progress2");
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(record->brokenFile().empty()) << log;
  // EXPECT_TRUE on the comparison, because EXPECT_EQ would print both huge records on failure.
  EXPECT_TRUE(record->data() == big);
}

TEST(Storage, AFlushOverTheSizeLimitIsRefusedAndTheOldRecordStays) {
  // {"k":"..."} and a newline: 9 bytes around the text.
  struct Case {
    std::size_t bytes;
    bool written;
  };
  // The two sides of the limit: a file of exactly that size is still written, one byte more is
  // refused.
  const Case cases[] = {{rt::StorageRecord::kMaxFileBytes, true},
                        {rt::StorageRecord::kMaxFileBytes + 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    TempDir dir;
    rt::Storage storage(dir.path());
    auto record = storage.open("progress2");
    record->set("k", "old");
    ASSERT_EQ(record->flush(), kWritten);
    const std::string before = readFile(record->file());

    // 6 bytes stand before the text, 2 after it, and the newline makes 9, so the whole file would
    // be c.bytes long.
    record->set("k", std::string(c.bytes - 9, 'x'));
    testing::internal::CaptureStderr();
    EXPECT_EQ(record->flush() == kWritten, c.written);
    std::string log = testing::internal::GetCapturedStderr();
    // A fresh storage, since the first one would answer with the large value it holds in memory
    // even when the flush was refused.
    rt::Storage again(dir.path());
    testing::internal::CaptureStderr();
    auto reread = again.open("progress2");
    std::string reopenLog = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(reread->brokenFile().empty()) << reopenLog;
    if (c.written) {
      std::error_code ec;
      EXPECT_EQ(std::filesystem::file_size(record->file(), ec), c.bytes);
      EXPECT_TRUE(reread->data() == record->data());
    } else {
      EXPECT_NE(log.find("more than"), std::string::npos) << log;
      EXPECT_EQ(readFile(record->file()), before);
      EXPECT_EQ(reread->data(), json({{"k", "old"}}));
    }
    EXPECT_EQ(filesIn(dir.path()),
              (std::vector<std::filesystem::path>{"progress2.json", "progress2.json.lock"}));
  }
}

TEST(Storage, IndentedRecordsOfOlderGamesStillOpen) {
  TempDir dir;
  writeFile(dir.path() / "progress2.json",
            "{\n \"gameCoin\": 3,\n \"skipped\": [\n  \"l3\"\n ],\n \"topScores\": {\n  \"l1\": 12\n }\n}\n");
  rt::Storage storage(dir.path());
  auto record = storage.open("progress2");
  EXPECT_EQ(record->data(), json({{"gameCoin", 3}, {"skipped", {"l3"}}, {"topScores", {{"l1", 12}}}}));
  ASSERT_EQ(record->flush(), kWritten);
  // The first flush rewrites the file on a single line with a newline at its end, so the indented
  // form lasts only until then.
  EXPECT_EQ(readFile(record->file()), "{\"gameCoin\":3,\"skipped\":[\"l3\"],\"topScores\":{\"l1\":12}}\n");
}

}  // namespace
