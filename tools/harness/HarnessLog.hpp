#pragma once
// The harness's event log (--log): one line per event of a game start, on standard output,
// stamped with the virtual time.
#include <string>

namespace rt {

class HarnessLog {
 public:
  static bool enabled;
  static void line(const std::string& text);
};

}  // namespace rt
