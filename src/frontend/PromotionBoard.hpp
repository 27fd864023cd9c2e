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

  std::string server;             // scheme, host and port, e.g. "http://127.0.0.1:8080"
  std::string storeUrl;           // the game's own store page
  std::string storeReviewPrefix;  // iOS 1 to 6
  std::string storeAppPrefix;     // every other iOS version
  std::string systemName;         // the operating system's name, as the runtime reports it
  rt::HttpClient* http = nullptr;
  rt::UrlOpener* urls = nullptr;

  // The running game's board: settings, device facts and shared services.
  static PromotionBoard fromSettings();
  std::string boardUrl() const { return server + BOARD_PATH; }
  // Whether an address lies on the promotion server (same scheme, host and port): the board
  // document is outside input, so nothing else is fetched on its word.
  bool onServer(const std::string& url) const;
  // Percent-encodes everything but letters, digits and "-._~" (and a lone "." or ".." too).
  static std::string percentEncode(const std::string& text);
};
