#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/storage/Storage.hpp"
#include "storage/TempDir.hpp"

namespace {

using nlohmann::json;

std::string readFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void writeFile(const std::filesystem::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary);
  out << text;
}

std::vector<std::filesystem::path> filesIn(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> out;
  for (auto& e : std::filesystem::directory_iterator(dir)) out.push_back(e.path().filename());
  std::sort(out.begin(), out.end());
  return out;
}

TEST(Storage, EveryValueKindSurvivesARestart) {
  TempDir dir;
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
    rt::Storage storage(dir.path());
    auto record = storage.open("progress2");
    ASSERT_TRUE(record);
    for (auto& [k, v] : value.items()) record->set(k, v);
    ASSERT_TRUE(record->flush());
  }
  rt::Storage again(dir.path());
  auto record = again.open("progress2");
  ASSERT_TRUE(record);
  EXPECT_EQ(record->data(), value);
  EXPECT_TRUE(record->get("unsigned")->is_number_unsigned());
  EXPECT_TRUE(record->get("real")->is_number_float());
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
  ASSERT_TRUE(record->flush());
  record->set("gameCoin", 3);
  rt::Storage other(dir.path());
  EXPECT_EQ(other.open("progress2")->data(), json({{"gameCoin", 6}}));
}

TEST(Storage, OpeningANameTwiceGivesTheSameRecord) {
  TempDir dir;
  rt::Storage storage(dir.path());
  auto a = storage.open("progress2");
  a->set("k", 1);
  EXPECT_EQ(storage.open("progress2"), a);
  EXPECT_NE(storage.open("other"), a);
}

TEST(Storage, AFailedRenameLeavesTheOldRecord) {
  TempDir dir;
  bool failRename = false;
  rt::StorageFileOps ops = rt::StorageFileOps::system();
  auto realRename = ops.rename;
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
  ASSERT_TRUE(record->flush());
  std::string before = readFile(record->file());

  record->set("topScores", {{"l1", 20}});
  failRename = true;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(record->flush());
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("old record stays"), std::string::npos) << log;

  EXPECT_EQ(readFile(record->file()), before);
  EXPECT_EQ(filesIn(dir.path()), std::vector<std::filesystem::path>{"progress2.json"}) << "temp file left";
  // Memory keeps the newer values, and the next flush tries again.
  failRename = false;
  EXPECT_TRUE(record->flush());
  rt::Storage other(dir.path());
  EXPECT_EQ(other.open("progress2")->data()["topScores"]["l1"], 20);
}

TEST(Storage, AnUnreadableFileOpensEmptyAndIsKeptAside) {
  struct Case {
    const char* what;
    std::string text;
  };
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
    EXPECT_TRUE(record->data().is_object());
    EXPECT_NE(log.find("unreadable"), std::string::npos) << log;
    ASSERT_FALSE(record->brokenFile().empty());
    EXPECT_EQ(record->brokenFile().filename().string().rfind("progress2.broken-", 0), 0u);
    EXPECT_EQ(readFile(record->brokenFile()), c.text);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "progress2.json"));

    // Writing the fresh record never touches the kept file.
    record->set("gameCoin", 6);
    ASSERT_TRUE(record->flush());
    EXPECT_EQ(readFile(record->brokenFile()), c.text);
  }
}

TEST(Storage, SomethingElseInThePlaceOfTheFileIsKeptAside) {
  TempDir dir;
  std::filesystem::create_directory(dir.path() / "progress2.json");
  writeFile(dir.path() / "progress2.json" / "inside", "x");
  rt::Storage storage(dir.path());
  testing::internal::CaptureStderr();
  auto record = storage.open("progress2");
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(record->size(), 0u);
  EXPECT_TRUE(std::filesystem::exists(record->brokenFile() / "inside"));
  record->set("gameCoin", 6);
  EXPECT_TRUE(record->flush());
}

TEST(Storage, AnUnreadableFileThatCannotBeMovedIsNeverWrittenOver) {
  TempDir dir;
  writeFile(dir.path() / "progress2.json", "{broken");
  rt::StorageFileOps ops;
  ops.rename = [](const std::filesystem::path&, const std::filesystem::path&, std::error_code& ec) {
    ec = std::make_error_code(std::errc::permission_denied);
  };
  rt::Storage storage(dir.path(), ops);
  testing::internal::CaptureStderr();
  auto record = storage.open("progress2");
  record->set("gameCoin", 6);
  EXPECT_FALSE(record->flush());
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("will not write over it"), std::string::npos) << log;
  EXPECT_EQ(readFile(dir.path() / "progress2.json"), "{broken");
  EXPECT_EQ(filesIn(dir.path()), std::vector<std::filesystem::path>{"progress2.json"});
}

TEST(Storage, TwoBrokenFilesInOneSecondAreBothKept) {
  TempDir dir;
  for (int i = 0; i < 2; ++i) {
    writeFile(dir.path() / "progress2.json", "broken " + std::to_string(i));
    rt::Storage storage(dir.path());
    testing::internal::CaptureStderr();
    storage.open("progress2");
    testing::internal::GetCapturedStderr();
  }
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
    EXPECT_EQ(record != nullptr, c.valid);
  }
}

TEST(Storage, DefaultDirectoryFollowsXdgDataHome) {
  const char* oldXdg = std::getenv("XDG_DATA_HOME");
  std::string savedXdg = oldXdg ? oldXdg : "";
  const char* oldHome = std::getenv("HOME");
  std::string savedHome = oldHome ? oldHome : "";

  setenv("HOME", "/home/player", 1);
  setenv("XDG_DATA_HOME", "/data", 1);
  EXPECT_EQ(rt::Storage::defaultDirectory(), std::filesystem::path("/data/frostpop"));
  setenv("XDG_DATA_HOME", "relative/path", 1);
  EXPECT_EQ(rt::Storage::defaultDirectory(), std::filesystem::path("/home/player/.local/share/frostpop"));
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(rt::Storage::defaultDirectory(), std::filesystem::path("/home/player/.local/share/frostpop"));

  if (oldXdg) setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
  if (oldHome)
    setenv("HOME", savedHome.c_str(), 1);
  else
    unsetenv("HOME");
}

TEST(Storage, FlushCreatesTheDirectory) {
  TempDir dir;
  rt::Storage storage(dir.path() / "deep" / "frostpop");
  auto record = storage.open("progress2");
  record->set("music", false);
  ASSERT_TRUE(record->flush());
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "deep" / "frostpop" / "progress2.json"));
}

}  // namespace
