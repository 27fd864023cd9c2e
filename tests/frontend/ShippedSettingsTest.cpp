// The addresses the game ships with, for the promotion board and the store pages, are on hosts
// under ".invalid", which never resolve: a player's machine, and whatever listens on it, gets no
// request from a build nobody has configured.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "platform/device/Settings.hpp"

namespace {

// The host of an absolute address, lower-cased, without user, port or final dot; empty when
// the address has no scheme.
std::string hostOf(const std::string& address) {
  const auto scheme = address.find("://");
  if (scheme == std::string::npos) return {};
  std::string authority = address.substr(scheme + 3, address.find_first_of("/?#", scheme + 3) - scheme - 3);
  if (const auto at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
  if (!authority.empty() && authority.front() == '[') return authority;  // a numeric IPv6 host
  std::string host = authority.substr(0, authority.find(':'));
  if (!host.empty() && host.back() == '.') host.pop_back();
  std::transform(host.begin(), host.end(), host.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return host;
}

bool neverResolves(const std::string& host) {
  const std::string tld = ".invalid";
  return host.size() > tld.size() && host.compare(host.size() - tld.size(), tld.size(), tld) == 0;
}

TEST(ShippedSettings, NameNoHostThatCanBeReached) {
  EXPECT_EQ(hostOf("http://user@Promo.Example.INVALID.:8080/pic"), "promo.example.invalid");
  EXPECT_FALSE(neverResolves(hostOf("http://127.0.0.1:8080")));
  EXPECT_FALSE(neverResolves(hostOf("http://localhost")));
  EXPECT_FALSE(neverResolves(hostOf("http://[::1]:8080")));
  EXPECT_FALSE(neverResolves(hostOf("http://invalid.example.com")));

  // The file the game reads, and the values it falls back on without one.
  const std::pair<const char*, rt::Settings> sets[] = {{"settings.json", rt::Settings::shared()},
                                                       {"built in", rt::Settings{}}};
  for (const auto& [which, s] : sets) {
    ASSERT_FALSE(s.promotionServer.empty()) << which << ": the board has a server to ask";
    for (const std::string& address : {s.promotionServer, s.storeUrl, s.storeReviewPrefix, s.storeAppPrefix})
      EXPECT_TRUE(neverResolves(hostOf(address))) << which << ": " << address;
  }
}

}  // namespace
