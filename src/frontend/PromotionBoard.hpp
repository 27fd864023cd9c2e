#pragma once
// Where the promotion board comes from and what a touch on it opens: the board document's
// address on the promotion server, the store pages, the device's system name, and the HTTP and
// URL services. The game takes all of it from its settings and the shared services.
#include <string>

namespace rt {
class HttpClient;
class UrlOpener;
}  // namespace rt

struct PromotionBoard {
  static constexpr const char* BOARD_PATH = "/pic/Lanternway7_ScrollBoard.xml";

  std::string server;             // scheme, host and port, e.g. "http://promotion.frostpop.invalid"
  std::string storeUrl;           // the game's own store page
  std::string storeReviewPrefix;  // iOS 1 to 6
  std::string storeAppPrefix;     // every other iOS version
  std::string systemName;         // the operating system's name, as the runtime reports it
  rt::HttpClient* http = nullptr;
  rt::UrlOpener* urls = nullptr;

  // The running game's board: settings, device facts and shared services.
  static PromotionBoard fromSettings();
  std::string boardUrl() const { return server + BOARD_PATH; }
  // The text without the white space around it (a board may be laid out on several lines).
  static std::string trimmed(const std::string& text);
  // Percent-encodes everything but letters, digits and "-._~" (and a lone "." or ".." too).
  static std::string percentEncode(const std::string& text);
};
