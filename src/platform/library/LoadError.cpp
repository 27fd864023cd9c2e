#include "platform/library/LoadError.hpp"

namespace rt {

std::string LoadError::text() const {
  std::string s = file;
  if (line > 0) s += ":" + std::to_string(line);
  s += ": ";
  if (!element.empty()) s += "<" + element + ">: ";
  s += message;
  return s;
}

}  // namespace rt
