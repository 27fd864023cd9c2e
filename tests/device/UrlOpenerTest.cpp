/*
 * Checks which addresses are handed to an external opener program and in what form they arrive.
 * One opener only records what it accepts and refuses; the other starts a program, for which the
 * test writes a small shell script that saves its arguments. The script runs separately from the
 * test, so its output has to be waited for.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/device/UrlOpener.hpp"

namespace {

// Other schemes, an empty text, a space inside the address and a leading "-", which a program
// could take for an option.
const char* const REFUSED[] = {"file:///etc/passwd",    "javascript:alert(1)", "",
                               "market://details?id=x", "http://a b",          "-http://x",
                               "ftp://host/x"};

TEST(UrlOpener, OnlyWebAddressesAreHandedOn) {
  rt::RecordingUrlOpener rec;
  for (const char* url : REFUSED) EXPECT_FALSE(rec.open(url)) << url;
  EXPECT_TRUE(rec.open("https://store.example.invalid/apps/frostpop"));
  EXPECT_EQ(rec.opened.size(), 1u);
  EXPECT_EQ(rec.refused.size(), std::size(REFUSED));

  rt::SystemUrlOpener system("/nonexistent/opener");
  for (const char* url : REFUSED) EXPECT_FALSE(system.open(url)) << url;
}

// The opener gets the address as one argument: characters a shell would act on stay text.
TEST(UrlOpener, AddressReachesTheOpenerAsOneArgumentWithoutAShell) {
  const auto dir = std::filesystem::temp_directory_path() / ("frostpop-url-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto out = dir / "args.txt";
  const auto pwned = dir / "pwned";
  const auto script = dir / "opener.sh";
  {
    std::ofstream s(script);
    // Writes the argument count and then each argument, all followed by "|". The text goes to a
    // temporary name and is moved into place, so the waiting loop cannot see a half-written file.
    s << "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > '" << out.string() << ".tmp'\nmv '" << out.string()
      << ".tmp' '" << out.string() << "'\n";
  }
  ::chmod(script.c_str(), 0755);
  // If a shell read this, ";" would start a new command, ${IFS} would become a space, and touch
  // would create the marker file checked at the end.
  const std::string url = "http://127.0.0.1/a;touch${IFS}" + pwned.string() + "&x=$(id)`id`";
  rt::SystemUrlOpener opener(script.string());
  ASSERT_TRUE(opener.open(url));
  // Gives the script up to ten seconds. If it never writes, the loop ends and the comparison below
  // fails instead of hanging.
  const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!std::filesystem::exists(out) && std::chrono::steady_clock::now() < guard)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  std::ifstream in(out);
  std::stringstream got;
  got << in.rdbuf();
  EXPECT_EQ(got.str(), "1|" + url + "|");
  EXPECT_FALSE(std::filesystem::exists(pwned));
  std::filesystem::remove_all(dir);
}

}  // namespace
