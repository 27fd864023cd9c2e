/*
 * Keeps pending calls in an unsorted list and fires the due ones from update(). A Timer holds just
 * the id of its latest call, with 0 for none, which works because ids count up from 1.
 */
#include "platform/anim/Timers.hpp"

#include <algorithm>

#include "platform/anim/Anim.hpp"

namespace rt {

TimerId Timers::start(double delayMs, std::function<void()> fn, CallbackOwner owner) {
  const TimerId id = ++nextId_;
  const double delay = delayMs > 0 ? delayMs : 0;
  entries_.push_back(Entry{id, clock_.now() + delay, std::move(fn), std::move(owner)});
  return id;
}

void Timers::cancel(TimerId id) {
  std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
}

bool Timers::isPending(TimerId id) const {
  return std::any_of(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; });
}

void Timers::update() {
  const double now = clock_.now();
  // Timers due now, in due order; ids grow with start order, which breaks ties.
  std::vector<std::pair<double, TimerId>> due;
  for (const Entry& e : entries_)
    if (e.due <= now) due.emplace_back(e.due, e.id);
  std::sort(due.begin(), due.end());
  // Callbacks may start or cancel timers and so change entries_, which is why the due list holds
  // ids and each is looked up again.
  for (const auto& [when, id] : due) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; });
    if (it == entries_.end()) continue;  // cancelled by an earlier timer of this turn
    // The entry leaves the list before its call, so the callback can change entries_ freely and
    // already sees its own timer as no longer pending.
    Entry entry = std::move(*it);
    entries_.erase(it);
    if (!entry.owner.allows()) continue;
    if (entry.fn) entry.fn();
  }
}

Timer::Timer() : timers_(&Anim::timers()) {}

void Timer::start(double delayMs, std::function<void()> fn) {
  cancel();
  id_ = timers_->start(delayMs, std::move(fn));
}

void Timer::cancel() {
  if (id_ != 0) timers_->cancel(id_);
  id_ = 0;
}

}  // namespace rt
