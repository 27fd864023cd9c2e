#pragma once
// The library of clip classes loaded from the clip files (assets/clips/*.xml and the generated
// ones under the build's assets/clips/). Makes instances by class name: timeline clips (of the
// code class bound with base="...", when one is registered), simple buttons. Gradients are
// shared by id across all files. Loading refuses a file it cannot read with file, line and
// element named.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/DisplayObject.hpp"
#include "platform/display/Gradient.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/Timeline.hpp"
#include "platform/library/LoadError.hpp"

namespace rt {

class ClipLibrary {
 public:
  // Makes an instance of a code class on a clip class's timeline.
  using ClipFactory = std::function<std::shared_ptr<MovieClip>(std::shared_ptr<const Timeline>)>;

  struct LoadResult {
    std::vector<LoadError> errors;
    bool ok() const { return errors.empty(); }
    explicit operator bool() const { return ok(); }
    // The errors, one per line (the first 40, then how many more).
    std::string message() const;
  };

  ClipLibrary();
  ~ClipLibrary();
  ClipLibrary(const ClipLibrary&) = delete;
  ClipLibrary& operator=(const ClipLibrary&) = delete;

  // --- code classes ---
  // Binds a code class name (as written in base="...") to a factory. Register before loading
  // or after: the binding is looked up when an instance is made.
  void registerClass(const std::string& codeClass, ClipFactory factory);
  // For a code class T constructible from std::shared_ptr<const Timeline>.
  template <typename T>
  void registerClass(const std::string& codeClass) {
    registerClass(codeClass, [](std::shared_ptr<const Timeline> timeline) -> std::shared_ptr<MovieClip> {
      return std::make_shared<T>(std::move(timeline));
    });
  }
  bool hasCodeClass(std::string_view codeClass) const;

  // --- loading ---
  // Loads every *.xml of each folder (a missing folder is skipped), in name order, then checks
  // that every placed class exists. Classes and gradient ids must be unique across all files.
  LoadResult loadFolders(const std::vector<std::filesystem::path>& folders);
  LoadResult loadFiles(const std::vector<std::filesystem::path>& files);
  // One document given as text (`fileName` names it in messages).
  LoadResult loadString(std::string_view xml, const std::string& fileName);

  // --- making instances ---
  bool hasClass(std::string_view className) const;
  std::vector<std::string> classNames() const;
  // The code class a clip class is bound to (empty for a plain clip or a button class).
  std::string baseOf(std::string_view className) const;
  // A new instance: a MovieClip (or its code class) or a SimpleButton; null for an unknown class.
  std::shared_ptr<DisplayObject> create(std::string_view className) const;
  // A new timeline clip; null when the class is unknown or not a clip.
  std::shared_ptr<MovieClip> createClip(std::string_view className) const;
  template <typename T>
  std::shared_ptr<T> createAs(std::string_view className) const {
    return std::dynamic_pointer_cast<T>(create(className));
  }
  // The timeline of a clip class, for code that makes an instance itself (a code class with
  // constructor arguments of its own).
  std::shared_ptr<const Timeline> timeline(std::string_view className) const;
  std::shared_ptr<const Gradient> gradient(std::string_view id) const;

  struct Impl;

 private:
  std::shared_ptr<Impl> impl_;
};

}  // namespace rt
