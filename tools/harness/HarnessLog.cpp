/*
 * Prints event lines stamped in seconds, flushing after each, and stays silent until the switch is
 * on.
 */
#include "HarnessLog.hpp"

#include <cstdio>

#include "platform/anim/Anim.hpp"

namespace rt {

bool HarnessLog::enabled = false;

void HarnessLog::line(const std::string& text) {
  if (!enabled) return;
  std::printf("%9.3fs  %s\n", Anim::clock().now() / 1000.0, text.c_str());
  std::fflush(stdout);
}

}  // namespace rt
