#pragma once

#include <memory>
#include <optional>

#include "core/Fader.hpp"
#include "core/Size.hpp"
#include "platform/signal/Signal.hpp"

// The fade through black of a screen switch: out on the old screen, in on the new one.
class ScreenChange {
 public:
  enum class Direction { In, Out };

  void start(const std::shared_ptr<rt::DisplayObjectContainer>& clip, Direction direction,
             double duration = 0.5);

  // A transition ended.
  rt::Signal<> done;

  const std::shared_ptr<Fader>& fader() const { return fade; }

 private:
  void onFadeDone() { done.dispatch(); }

  std::shared_ptr<Fader> fade;
  Size bounds{0, 0};
};
