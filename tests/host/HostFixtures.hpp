#pragma once
// A clip folder of one small library written for a test, removed afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace rt::test {

class ClipFolder {
 public:
  explicit ClipFolder(const std::string& xml) {
    path_ = std::filesystem::temp_directory_path() /
            ("frostpop-host-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
    std::filesystem::create_directories(path_);
    std::ofstream(path_ / "test.xml") << xml;
  }
  ~ClipFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path file(const std::string& name) const { return path_ / name; }

 private:
  static int& counter() {
    static int n = 0;
    return n;
  }
  std::filesystem::path path_;
};

// A red target square of 100 x 100 at (100, 100) and a blue band across the bottom of the stage.
inline const char* TARGET_CLIPS = R"(<library>
  <clip class="Target"><rect x="100" y="100" width="100" height="100" fill="#e8412c"/></clip>
  <clip class="Band"><rect x="0" y="780" width="584" height="73" fill="#2f7ce0"/></clip>
</library>)";

}  // namespace rt::test
