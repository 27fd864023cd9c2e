#pragma once
// Optional owners of callbacks: a callback registered with an owner is dropped once the owner
// has gone; one registered without an owner always runs.
#include <memory>

namespace rt {

class CallbackOwner {
 public:
  CallbackOwner() = default;
  CallbackOwner(std::weak_ptr<const void> owner) : owner_(std::move(owner)), set_(!isEmpty(owner_)) {}
  template <typename T>
  CallbackOwner(const std::shared_ptr<T>& owner)
      : owner_(std::static_pointer_cast<const void>(std::const_pointer_cast<const T>(owner))),
        set_(owner != nullptr) {}
  template <typename T>
  CallbackOwner(const std::weak_ptr<T>& owner) : CallbackOwner(std::weak_ptr<const void>(owner)) {}

  // True while the callback may run: no owner was given, or the owner is still alive.
  bool allows() const { return !set_ || !owner_.expired(); }

 private:
  static bool isEmpty(const std::weak_ptr<const void>& w) {
    const std::weak_ptr<const void> none;
    return !w.owner_before(none) && !none.owner_before(w);
  }
  std::weak_ptr<const void> owner_;
  bool set_ = false;
};

}  // namespace rt
