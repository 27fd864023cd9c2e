/*
 * Turns XML clip documents into entries of a shared Impl and makes display objects from those
 * entries by class name. Folders are reduced to a list of files, files and strings to named texts,
 * and readSources takes these texts in, then checks the classes they place. That check has to
 * follow the reading, since a class may be placed before the document that defines it is read.
 * Instances are built on the timelines held in the tables, so clips of one class share a timeline.
 */
#include "platform/library/ClipLibrary.hpp"

#include <algorithm>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>

#include "platform/display/SimpleButton.hpp"
#include "platform/library/ClipFileReader.hpp"
#include "platform/library/ClipLibraryImpl.hpp"

namespace rt {

std::shared_ptr<MovieClip> ClipLibrary::Impl::createClip(std::string_view className) const {
  auto it = clips.find(className);
  if (it == clips.end()) return nullptr;
  const ClipClass& c = it->second;
  if (!c.base.empty()) {
    auto f = factories.find(c.base);
    if (f != factories.end() && f->second) {
      // A factory may return null; the clip then falls through to the plain MovieClip below,
      // without a warning.
      if (auto made = f->second(c.timeline)) return made;
    } else if (!warnedBases.count(c.base)) {
      // The set is mutable so that this const method can remember the name, which limits the
      // warning to one per code class however many clips are made.
      warnedBases.insert(c.base);
      std::cerr << "clip library: code class " << c.base << " of " << c.timeline->className
                << " is not registered; making a plain clip\n";
    }
  }
  return std::make_shared<MovieClip>(c.timeline);
}

std::shared_ptr<DisplayObject> ClipLibrary::Impl::create(std::string_view className) const {
  // Clip classes are tried first, so a name found in both tables gives a clip.
  if (auto clip = createClip(className)) return clip;
  auto b = buttons.find(className);
  if (b == buttons.end()) return nullptr;
  const ButtonClass& bc = b->second;
  auto state = [](const std::shared_ptr<const Timeline>& t) -> std::shared_ptr<DisplayObject> {
    return t ? std::make_shared<MovieClip>(t) : nullptr;
  };
  auto up = state(bc.up);
  // A missing state reuses the object of another state, not a copy. With just up and over given,
  // down is the over clip and hit is the up clip.
  auto over = bc.over ? state(bc.over) : up;
  auto down = bc.down ? state(bc.down) : over;
  auto hit = bc.hit ? state(bc.hit) : up;
  return std::make_shared<SimpleButton>(up, over, down, hit);
}

void ClipLibrary::Impl::checkPlaces(std::vector<LoadError>& errors) const {
  // The pointers refer to elements of places, so that vector must not change while this map is in
  // use.
  std::map<std::string, std::vector<const PlaceRef*>, std::less<>> placedBy;  // owner -> places
  for (const auto& p : places) {
    if (!clips.count(p.className) && !buttons.count(p.className))
      errors.push_back({p.file, p.line, "place", "unknown class \"" + p.className + "\""});
    placedBy[p.owner].push_back(&p);
  }
  // A class that places itself, directly or through others, would never finish being made.
  std::map<std::string, int, std::less<>> state;  // 1 visiting, 2 done
  // Depth-first walk along the places. If A places B and B places A, visit(A) marks A as 1 and
  // goes into B, which finds A still at 1, so the fault is reported at the place inside B.
  std::function<void(const std::string&)> visit = [&](const std::string& cls) {
    state[cls] = 1;
    auto it = placedBy.find(cls);
    if (it != placedBy.end()) {
      for (const PlaceRef* p : it->second) {
        int s = state.count(p->className) ? state[p->className] : 0;
        if (s == 1)
          errors.push_back(
              {p->file, p->line, "place", "class \"" + p->className + "\" ends up placing itself"});
        else if (s == 0)
          visit(p->className);
      }
    }
    // A finished class is not walked again, and two classes placing the same third one are not
    // taken for a loop.
    state[cls] = 2;
  };
  for (const auto& [owner, refs] : placedBy)
    if (!state.count(owner)) visit(owner);
}

ClipLibrary::ClipLibrary() : impl_(std::make_shared<Impl>()) {}
ClipLibrary::~ClipLibrary() = default;

std::string ClipLibrary::LoadResult::message() const {
  // One broken generator can make thousands of faults; the first ones tell the story.
  constexpr std::size_t SHOWN = 40;
  std::string s;
  // With 43 errors this gives 40 lines and then "... and 3 more".
  for (std::size_t i = 0; i < errors.size() && i < SHOWN; ++i) s += errors[i].text() + "\n";
  if (errors.size() > SHOWN) s += "... and " + std::to_string(errors.size() - SHOWN) + " more\n";
  return s;
}

void ClipLibrary::registerClass(const std::string& codeClass, ClipFactory factory) {
  // Registering a name again replaces its earlier factory.
  impl_->factories[codeClass] = std::move(factory);
}

bool ClipLibrary::hasCodeClass(std::string_view codeClass) const {
  return impl_->factories.count(codeClass) > 0;
}

namespace {

ClipLibrary::LoadResult readSources(ClipLibrary::Impl& impl,
                                    const std::vector<ClipFileReader::Source>& sources,
                                    std::vector<LoadError> errors) {
  // The reader keeps a reference to errors, so its faults are added after those the caller passed
  // in, such as files that could not be opened.
  ClipFileReader reader(impl, errors);
  reader.read(sources);
  impl.checkPlaces(errors);
  // Each place is checked once; later loads check only their own.
  impl.places.clear();
  return {std::move(errors)};
}

}  // namespace

ClipLibrary::LoadResult ClipLibrary::loadFolders(const std::vector<std::filesystem::path>& folders) {
  std::vector<std::filesystem::path> files;
  for (const auto& folder : folders) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) continue;
    std::vector<std::filesystem::path> here;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
      if (entry.is_regular_file() && entry.path().extension() == ".xml") here.push_back(entry.path());
    // Directory iteration has no defined order; sorting makes loading and its messages repeatable.
    // The folders themselves stay in the order given.
    std::sort(here.begin(), here.end());
    files.insert(files.end(), here.begin(), here.end());
  }
  return loadFiles(files);
}

ClipLibrary::LoadResult ClipLibrary::loadFiles(const std::vector<std::filesystem::path>& files) {
  std::vector<ClipFileReader::Source> sources;
  std::vector<LoadError> errors;
  for (const auto& f : files) {
    std::ifstream in(f, std::ios::binary);
    if (!in) {
      errors.push_back({f.string(), 0, "", "cannot open the file"});
      continue;
    }
    std::ostringstream text;
    text << in.rdbuf();
    sources.push_back({f.string(), text.str()});
  }
  return readSources(*impl_, sources, std::move(errors));
}

ClipLibrary::LoadResult ClipLibrary::loadString(std::string_view xml, const std::string& fileName) {
  return readSources(*impl_, {{fileName, std::string(xml)}}, {});
}

bool ClipLibrary::hasClass(std::string_view className) const {
  return impl_->clips.count(className) > 0 || impl_->buttons.count(className) > 0;
}

std::vector<std::string> ClipLibrary::classNames() const {
  std::vector<std::string> names;
  for (const auto& [n, c] : impl_->clips) names.push_back(n);
  for (const auto& [n, b] : impl_->buttons) names.push_back(n);
  // Each map is sorted by itself, but the two runs joined together are not.
  std::sort(names.begin(), names.end());
  return names;
}

std::string ClipLibrary::baseOf(std::string_view className) const {
  auto it = impl_->clips.find(className);
  // An unknown class also gives an empty string; hasClass tells the cases apart.
  return it == impl_->clips.end() ? std::string() : it->second.base;
}

std::shared_ptr<DisplayObject> ClipLibrary::create(std::string_view className) const {
  return impl_->create(className);
}

std::shared_ptr<MovieClip> ClipLibrary::createClip(std::string_view className) const {
  return impl_->createClip(className);
}

std::shared_ptr<const Timeline> ClipLibrary::timeline(std::string_view className) const {
  auto it = impl_->clips.find(className);
  return it == impl_->clips.end() ? nullptr : it->second.timeline;
}

std::shared_ptr<const Gradient> ClipLibrary::gradient(std::string_view id) const {
  auto it = impl_->gradients.find(id);
  return it == impl_->gradients.end() ? nullptr : it->second;
}

}  // namespace rt
