#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>

// The game's level configuration: the parsed levels document, each level's ball count and the
// number of normal levels ("l1" to "l<totalLevels>"). Fixed once built.
class Levels {
 public:
  // Builds on a parsed document; LevelsReader checks the document's form first.
  explicit Levels(std::unique_ptr<pugi::xml_document> levels);

  uint32_t totalLevels() const { return totalLevels_; }

  // A normal level's name begins with "l"; names beginning with "b" are bonus levels.
  static bool isNormal(const std::string& name);
  // The name without its first letter as a decimal number (l12 gives 12, l07 gives 7); 0 when it is none.
  static uint32_t getNumber(const std::string& name);

  // Every `level` element anywhere below the root named exactly levelName, in document order.
  std::vector<pugi::xml_node> config(const std::string& levelName) const;
  // Whether the document has a level of that name.
  bool has(const std::string& name) const { return ballsLevel_.count(name) > 0; }
  // The level's ball count; 0 for a name the document lacks.
  uint32_t balls(const std::string& name) const;

  const pugi::xml_document& levels() const { return *levels_; }

 private:
  std::unique_ptr<pugi::xml_document> levels_;
  std::map<std::string, uint32_t> ballsLevel_;
  uint32_t totalLevels_ = 0;
};
