/*
 * Findings go into one list in the order they are reported, and the counts and the printout are
 * worked out from that list on demand, so no separate counter has to be kept in step.
 */
#include "Diagnostics.hpp"

void Diagnostics::error(const std::string& file, int line, const std::string& message) {
  entries_.push_back({true, file, line, message});
}

void Diagnostics::warning(const std::string& file, int line, const std::string& message) {
  entries_.push_back({false, file, line, message});
}

bool Diagnostics::hasErrors() const { return errorCount() > 0; }

size_t Diagnostics::errorCount() const {
  size_t n = 0;
  for (const Entry& e : entries_) n += e.error ? 1 : 0;
  return n;
}

size_t Diagnostics::warningCount() const { return entries_.size() - errorCount(); }

void Diagnostics::print(std::ostream& out) const {
  for (const Entry& e : entries_) {
    out << e.file;
    if (e.line > 0) out << ":" << e.line;
    out << (e.error ? ": error: " : ": warning: ") << e.message << "\n";
  }
}
