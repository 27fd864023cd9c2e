#pragma once

#include <ostream>
#include <string>
#include <vector>

// The errors and warnings found in level sources, each with its file and line.
class Diagnostics {
 public:
  struct Entry {
    bool error = true;
    std::string file;
    int line = 0;
    std::string message;
  };

  void error(const std::string& file, int line, const std::string& message);
  void warning(const std::string& file, int line, const std::string& message);

  bool hasErrors() const;
  size_t errorCount() const;
  size_t warningCount() const;
  const std::vector<Entry>& entries() const { return entries_; }

  // One line per entry: "file:line: error: message".
  void print(std::ostream& out) const;

 private:
  std::vector<Entry> entries_;
};
