#pragma once
// A fault in a clip file, named by file, line and element.
#include <string>

namespace rt {

struct LoadError {
  std::string file;
  int line = 0;
  std::string element;  // the XML element's name, e.g. "path"
  std::string message;

  // "file:line: <element>: message"
  std::string text() const;
};

}  // namespace rt
