/*
 * Formats a fault as one line, leaving out the line number or element when unset.
 */
#include "platform/library/LoadError.hpp"

#include <sstream>

namespace rt {

std::string LoadError::text() const {
  std::ostringstream s;
  s << file;
  if (line > 0) s << ':' << line;
  s << ": ";
  if (!element.empty()) s << '<' << element << ">: ";
  s << message;
  return s.str();
}

}  // namespace rt
