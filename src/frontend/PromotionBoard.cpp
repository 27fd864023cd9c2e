/*
 * Fills a board from the settings, the device's system name and the shared services, and offers
 * two text helpers that keep no state.
 */
#include "frontend/PromotionBoard.hpp"

#include <cctype>

#include "platform/device/DeviceInfo.hpp"
#include "platform/device/Settings.hpp"
#include "platform/device/UrlOpener.hpp"
#include "platform/net/HttpClient.hpp"

PromotionBoard PromotionBoard::fromSettings() {
  const rt::Settings& s = rt::Settings::shared();
  PromotionBoard board;
  // Closing slashes go because BOARD_PATH brings its own leading one.
  board.server = s.promotionServer;
  while (!board.server.empty() && board.server.back() == '/') board.server.pop_back();
  board.storeUrl = s.storeUrl;
  board.storeReviewPrefix = s.storeReviewPrefix;
  board.storeAppPrefix = s.storeAppPrefix;
  board.systemName = rt::DeviceInfo::shared().os();
  // Both services are borrowed: the board never deletes them.
  board.http = &rt::HttpClient::shared();
  board.urls = &rt::UrlOpener::shared();
  return board;
}

std::string PromotionBoard::trimmed(const std::string& text) {
  static const char* space = " \t\r\n";
  const auto first = text.find_first_not_of(space);
  // Text of white space alone ends here; substr would throw on npos.
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(space) - first + 1);
}

std::string PromotionBoard::percentEncode(const std::string& text) {
  // A lone "." or ".." would climb the store's path.
  if (text == ".") return "%2E";
  if (text == "..") return "%2E%2E";
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  // The unsigned type keeps bytes above 127 valid for isalnum and as hex indexes: byte 0xC3
  // becomes "%C3".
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
