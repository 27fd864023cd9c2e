#pragma once
// A screen's clip, made from the clip library by its class name. Art that lacks the class is bad
// content, not a reason to stop: the screen gets an empty clip, so it shows nothing and answers
// nothing, and one log line names the class that is missing.
#include <memory>
#include <string_view>

namespace rt {
class ClipLibrary;
class MovieClip;
}  // namespace rt

class ScreenClip {
 public:
  static std::shared_ptr<rt::MovieClip> create(const rt::ClipLibrary& library, std::string_view className);
};
