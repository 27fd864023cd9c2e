#include "frontend/PromotionBoard.hpp"

#include <cctype>

#include "platform/device/DeviceInfo.hpp"
#include "platform/device/Settings.hpp"
#include "platform/device/UrlOpener.hpp"
#include "platform/net/HttpClient.hpp"

namespace {
// "http://host:port" of an absolute web address, lower-cased; empty when it is none.
std::string origin(const std::string& url) {
  if (!rt::HttpClient::isWebAddress(url)) return {};
  const auto scheme = url.find("://");
  auto end = url.find_first_of("/?#", scheme + 3);
  std::string o = url.substr(0, end == std::string::npos ? url.size() : end);
  for (char& c : o) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // A user name before the host would let the rest of the address point elsewhere.
  if (o.find('@') != std::string::npos) return {};
  return o;
}
}  // namespace

PromotionBoard PromotionBoard::fromSettings() {
  const rt::Settings& s = rt::Settings::shared();
  PromotionBoard board;
  board.server = s.promotionServer;
  while (!board.server.empty() && board.server.back() == '/') board.server.pop_back();
  board.storeUrl = s.storeUrl;
  board.storeReviewPrefix = s.storeReviewPrefix;
  board.storeAppPrefix = s.storeAppPrefix;
  board.systemName = rt::DeviceInfo::shared().os();
  board.http = &rt::HttpClient::shared();
  board.urls = &rt::UrlOpener::shared();
  return board;
}

bool PromotionBoard::onServer(const std::string& url) const {
  const std::string mine = origin(server);
  return !mine.empty() && origin(url) == mine;
}

std::string PromotionBoard::percentEncode(const std::string& text) {
  // A lone "." or ".." would climb the store's path.
  if (text == ".") return "%2E";
  if (text == "..") return "%2E%2E";
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}
