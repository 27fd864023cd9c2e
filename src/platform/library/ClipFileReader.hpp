#pragma once
// Reads clip files into the clip library: first the gradients of every file (they are shared
// by id), then the clip and button classes.
#include <memory>
#include <string>
#include <vector>

#include "platform/library/ClipLibraryImpl.hpp"

namespace rt {

class ClipFileReader {
 public:
  struct Source {
    std::string file;  // name used in messages
    std::string text;
  };

  ClipFileReader(ClipLibrary::Impl& library, std::vector<LoadError>& errors)
      : lib_(library), errors_(errors) {}

  // Reads all documents; every fault found is added to the errors.
  void read(const std::vector<Source>& sources);

 private:
  struct Document;
  ClipLibrary::Impl& lib_;
  std::vector<LoadError>& errors_;
};

}  // namespace rt
