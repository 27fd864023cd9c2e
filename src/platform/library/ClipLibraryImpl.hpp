#pragma once
// What the clip library holds once files are loaded: clip classes (timelines and their code
// class), simple button classes and gradients, shared by every instance it makes.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/library/ClipLibrary.hpp"

namespace rt {

struct ClipLibrary::Impl : std::enable_shared_from_this<ClipLibrary::Impl> {
  struct ClipClass {
    std::shared_ptr<Timeline> timeline;
    std::string base;
  };
  struct ButtonClass {
    std::shared_ptr<const Timeline> up, over, down, hit;
    std::string file;
    int line = 0;
  };
  // A class placed somewhere, checked once all files are in.
  struct PlaceRef {
    std::string className;
    std::string owner;
    std::string file;
    int line = 0;
  };

  std::map<std::string, ClipFactory, std::less<>> factories;
  std::map<std::string, ClipClass, std::less<>> clips;
  std::map<std::string, ButtonClass, std::less<>> buttons;
  std::map<std::string, std::shared_ptr<const Gradient>, std::less<>> gradients;
  std::map<std::string, std::pair<std::string, int>, std::less<>> gradientSources;  // id -> file, line
  std::vector<PlaceRef> places;
  mutable std::set<std::string, std::less<>> warnedBases;

  std::shared_ptr<DisplayObject> create(std::string_view className) const;
  std::shared_ptr<MovieClip> createClip(std::string_view className) const;
  // Places whose class is unknown, and classes that place themselves (directly or not).
  void checkPlaces(std::vector<LoadError>& errors) const;
};

}  // namespace rt
