#pragma once

#include <stdexcept>
#include <string>

// A levels document the game cannot play: it does not parse or breaks the document's form.
// The message names the file, the line and the problem: "levels.xml:12: level "l3" has no weather".
class LevelsError : public std::runtime_error {
 public:
  LevelsError(const std::string& file, unsigned line, const std::string& problem)
      : std::runtime_error(file + ":" + std::to_string(line) + ": " + problem),
        file_(file),
        line_(line),
        problem_(problem) {}

  const std::string& file() const { return file_; }
  unsigned line() const { return line_; }
  const std::string& problem() const { return problem_; }

 private:
  std::string file_;
  unsigned line_;
  std::string problem_;
};
