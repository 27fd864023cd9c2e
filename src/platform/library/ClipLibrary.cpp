#include "platform/library/ClipLibrary.hpp"

#include <map>

namespace rt {

struct ClipLibrary::Impl {
  std::map<std::string, ClipFactory, std::less<>> factories;
  std::map<std::string, std::shared_ptr<const Timeline>, std::less<>> clips;
  std::map<std::string, std::shared_ptr<const Gradient>, std::less<>> gradients;
};

ClipLibrary::ClipLibrary() : impl_(std::make_shared<Impl>()) {}
ClipLibrary::~ClipLibrary() = default;

std::string ClipLibrary::LoadResult::message() const {
  std::string s;
  for (const auto& e : errors) s += e.text() + "\n";
  return s;
}

void ClipLibrary::registerClass(const std::string& codeClass, ClipFactory factory) {
  impl_->factories[codeClass] = std::move(factory);
}
bool ClipLibrary::hasCodeClass(std::string_view codeClass) const {
  return impl_->factories.count(codeClass) > 0;
}

ClipLibrary::LoadResult ClipLibrary::loadFolders(const std::vector<std::filesystem::path>&) { return {}; }
ClipLibrary::LoadResult ClipLibrary::loadFiles(const std::vector<std::filesystem::path>&) { return {}; }
ClipLibrary::LoadResult ClipLibrary::loadString(std::string_view, const std::string&) { return {}; }

bool ClipLibrary::hasClass(std::string_view className) const { return impl_->clips.count(className) > 0; }
std::vector<std::string> ClipLibrary::classNames() const {
  std::vector<std::string> names;
  for (const auto& [n, t] : impl_->clips) names.push_back(n);
  return names;
}
std::string ClipLibrary::baseOf(std::string_view) const { return {}; }
std::shared_ptr<DisplayObject> ClipLibrary::create(std::string_view className) const {
  return createClip(className);
}
std::shared_ptr<MovieClip> ClipLibrary::createClip(std::string_view className) const {
  auto t = timeline(className);
  return t ? std::make_shared<MovieClip>(t) : nullptr;
}
std::shared_ptr<const Timeline> ClipLibrary::timeline(std::string_view className) const {
  auto it = impl_->clips.find(className);
  return it == impl_->clips.end() ? nullptr : it->second;
}
std::shared_ptr<const Gradient> ClipLibrary::gradient(std::string_view id) const {
  auto it = impl_->gradients.find(id);
  return it == impl_->gradients.end() ? nullptr : it->second;
}

}  // namespace rt
