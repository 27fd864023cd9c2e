/*
 * Turns a parsed levels document into lookups by level name. The constructor stores the ball
 * counts in a map, which balls and has read; config walks the document again at every call and
 * returns node handles that stay valid while this object holds the document.
 */
#include "core/Levels.hpp"

#include "core/LevelText.hpp"

namespace {

// Every `level` element below the root, in document order.
std::vector<pugi::xml_node> allLevels(const pugi::xml_document& doc) {
  struct Walker : pugi::xml_tree_walker {
    std::vector<pugi::xml_node> found;
    bool for_each(pugi::xml_node& n) override {
      if (n.type() == pugi::node_element && std::string_view(n.name()) == "level") found.push_back(n);
      return true;
    }
  } walker;
  doc.document_element().traverse(walker);
  return walker.found;
}

}  // namespace

Levels::Levels(std::unique_ptr<pugi::xml_document> levels) : levels_(std::move(levels)) {
  // A null document becomes an empty one, so later calls can dereference it: no levels, total 0.
  if (!levels_) levels_ = std::make_unique<pugi::xml_document>();
  for (pugi::xml_node level : allLevels(*levels_))
    ballsLevel_[level.attribute("name").value()] = LevelText::unsignedAt(level, "balls/count");
  // Levels nested deeper are in the map but do not count here: this loop sees direct children of
  // the root.
  for (pugi::xml_node child : levels_->document_element().children("level"))
    if (isNormal(child.attribute("name").value())) ++totalLevels_;
}

bool Levels::isNormal(const std::string& name) { return !name.empty() && name[0] == 'l'; }

uint32_t Levels::getNumber(const std::string& name) {
  if (name.size() < 2) return 0;
  uint64_t n = 0;
  for (std::size_t i = 1; i < name.size(); ++i) {
    char c = name[i];
    if (c < '0' || c > '9') return 0;
    n = n * 10 + static_cast<uint64_t>(c - '0');
    // Capping after each digit keeps the next step within 64 bits, however long the name is.
    if (n > 4294967295u) n = 4294967295u;
  }
  return static_cast<uint32_t>(n);
}

std::vector<pugi::xml_node> Levels::config(const std::string& levelName) const {
  std::vector<pugi::xml_node> out;
  for (pugi::xml_node level : allLevels(*levels_))
    if (levelName == level.attribute("name").value()) out.push_back(level);
  return out;
}

uint32_t Levels::balls(const std::string& name) const {
  auto it = ballsLevel_.find(name);
  return it == ballsLevel_.end() ? 0 : it->second;
}
