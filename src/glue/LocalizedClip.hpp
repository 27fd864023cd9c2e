#pragma once
// An authored layout in two languages: frame 1 English, frame 2 Chinese. It picks its frame
// once, when it is made.
#include <memory>

#include "platform/display/MovieClip.hpp"

class LocalizedClip : public rt::MovieClip {
 public:
  explicit LocalizedClip(std::shared_ptr<const rt::Timeline> timeline);
};
