#pragma once
// Typed multicast callbacks between game objects: add, add-once, remove, remove-all, dispatch.
// The newest listener runs first; a dispatch runs over the listener list as it stood when the
// dispatch began; adding the same listener twice has no effect.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace rt {

// Identity of one listener: an object and one of its member functions, or a token handed out by add().
struct SlotKey {
  const void* object = nullptr;
  unsigned char member[2 * sizeof(void*)] = {};
  std::uint64_t token = 0;

  bool operator==(const SlotKey& other) const {
    return object == other.object && token == other.token &&
           std::memcmp(member, other.member, sizeof(member)) == 0;
  }
};

template <typename... Args>
class Signal {
 public:
  using Callback = std::function<void(Args...)>;

  // Registers a free callback; the returned token removes it.
  std::uint64_t add(Callback callback) { return addSlot(tokenKey(), std::move(callback), false); }
  std::uint64_t addOnce(Callback callback) { return addSlot(tokenKey(), std::move(callback), true); }

  // Registers obj->method; the pair is the identity, so adding it twice keeps one registration.
  template <typename T, typename M>
  void add(T* obj, M method) {
    addSlot(memberKey(obj, method), bind(obj, method), false);
  }
  template <typename T, typename M>
  void addOnce(T* obj, M method) {
    addSlot(memberKey(obj, method), bind(obj, method), true);
  }
  template <typename T, typename M>
  void remove(T* obj, M method) {
    removeKey(memberKey(obj, method));
  }
  void remove(std::uint64_t token) {
    SlotKey key;
    key.token = token;
    removeKey(key);
  }
  // Removes every listener registered for this object.
  void removeAllOf(const void* obj) {
    for (auto& slot : slots_)
      if (slot->key.object == obj) slot->alive = false;
    compact();
  }
  void removeAll() {
    for (auto& slot : slots_) slot->alive = false;
    slots_.clear();
  }

  std::size_t numListeners() const {
    return static_cast<std::size_t>(
        std::count_if(slots_.begin(), slots_.end(), [](const std::shared_ptr<Slot>& s) { return s->alive; }));
  }

  void dispatch(Args... args) {
    // Snapshot: listeners added or removed during the dispatch do not change who runs now,
    // except that a removed listener that has not yet run is skipped. Once a callback has run,
    // the loop touches only the snapshot, so a listener may destroy the signal's owner.
    compact();
    std::vector<std::shared_ptr<Slot>> snapshot(slots_.rbegin(), slots_.rend());
    for (auto& slot : snapshot) {
      if (!slot->alive) continue;
      if (slot->once) slot->alive = false;  // dropped from the list at the next compaction
      slot->callback(args...);
    }
  }

 private:
  struct Slot {
    SlotKey key;
    Callback callback;
    bool once = false;
    bool alive = true;
  };

  SlotKey tokenKey() {
    SlotKey key;
    key.token = ++nextToken_;
    return key;
  }
  template <typename T, typename M>
  static SlotKey memberKey(T* obj, M method) {
    static_assert(sizeof(M) <= sizeof(SlotKey::member));
    SlotKey key;
    key.object = obj;
    std::memcpy(key.member, &method, sizeof(M));
    return key;
  }
  template <typename T, typename M>
  static Callback bind(T* obj, M method) {
    return [obj, method](Args... args) { (obj->*method)(args...); };
  }
  std::uint64_t addSlot(const SlotKey& key, Callback callback, bool once) {
    compact();
    for (auto& slot : slots_)
      if (slot->key == key) return key.token;
    auto slot = std::make_shared<Slot>();
    slot->key = key;
    slot->callback = std::move(callback);
    slot->once = once;
    slots_.push_back(std::move(slot));
    return key.token;
  }
  void removeKey(const SlotKey& key) {
    for (auto& slot : slots_)
      if (slot->key == key) slot->alive = false;
    compact();
  }
  void compact() {
    std::erase_if(slots_, [](const std::shared_ptr<Slot>& s) { return !s->alive; });
  }

  std::vector<std::shared_ptr<Slot>> slots_;
  std::uint64_t nextToken_ = 0;
};

}  // namespace rt
