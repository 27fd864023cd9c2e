#pragma once
// An event sent through an EventDispatcher: a type text, phase, target and propagation flags.
// Game code derives its own event classes from it.
#include <memory>
#include <string>

namespace rt {

class EventDispatcher;
class DisplayObject;

class Event {
 public:
  // Types sent by the runtime.
  static constexpr const char* ADDED = "added";                  // bubbles, to the added object
  static constexpr const char* REMOVED = "removed";              // bubbles, to the removed object
  static constexpr const char* ADDED_TO_STAGE = "addedToStage";  // to each object that joins the stage
  static constexpr const char* REMOVED_FROM_STAGE = "removedFromStage";
  static constexpr const char* ENTER_FRAME = "enterFrame";  // every object on the stage, each frame
  static constexpr const char* ACTIVATE = "activate";       // every object on the stage
  static constexpr const char* DEACTIVATE = "deactivate";
  static constexpr const char* RESIZE = "resize";  // the stage, when the screen size changes

  enum class Phase { None = 0, Capturing = 1, AtTarget = 2, Bubbling = 3 };

  explicit Event(std::string type, bool bubbles = false, bool cancelable = false)
      : type_(std::move(type)), bubbles_(bubbles), cancelable_(cancelable) {}
  virtual ~Event() = default;
  Event(const Event&) = default;
  Event& operator=(const Event&) = default;

  const std::string& type() const { return type_; }
  bool bubbles() const { return bubbles_; }
  bool cancelable() const { return cancelable_; }
  Phase eventPhase() const { return phase_; }

  // The dispatcher the event was sent to, and the one whose listeners run now.
  EventDispatcher* target() const { return target_; }
  EventDispatcher* currentTarget() const { return currentTarget_; }
  // The same two as display objects (null when the dispatcher is not one).
  std::shared_ptr<DisplayObject> targetObject() const;
  std::shared_ptr<DisplayObject> currentTargetObject() const;

  // Stops after the listeners of the current object / at once.
  void stopPropagation() { stopped_ = true; }
  void stopImmediatePropagation() { stopped_ = stoppedNow_ = true; }
  bool isPropagationStopped() const { return stopped_; }
  void preventDefault() {
    if (cancelable_) prevented_ = true;
  }
  bool isDefaultPrevented() const { return prevented_; }

 private:
  friend class EventDispatcher;
  friend class DisplayObject;

  std::string type_;
  bool bubbles_ = false;
  bool cancelable_ = false;
  Phase phase_ = Phase::None;
  EventDispatcher* target_ = nullptr;
  EventDispatcher* currentTarget_ = nullptr;
  bool stopped_ = false;
  bool stoppedNow_ = false;
  bool prevented_ = false;
};

}  // namespace rt
