#pragma once
// A path's own callback list (a mover reaching its end, a path whose points changed). It is a
// plain member, not a class-wide event: a copy (a template being instantiated) starts with no
// listeners, since the listeners belong to the original. Listeners bound to an owner are never
// called once the owner is destroyed. Invoking walks the listeners present when it began; ones
// removed meanwhile are skipped.
#include <cstdint>
#include <deque>
#include <functional>
#include <type_traits>

#include "engine/core/object.h"

namespace eng {

using PathListenerToken = uint64_t;

template <class... Args>
class PathEvent {
 public:
  using Fn = std::function<void(Args...)>;

  PathEvent() = default;
  PathEvent(const PathEvent&) {}
  PathEvent& operator=(const PathEvent&) { return *this; }

  PathListenerToken subscribe(Fn fn) { return add(ObjectId{}, false, std::move(fn)); }
  PathListenerToken subscribe(const Object* owner, Fn fn) { return add(owner->id(), true, std::move(fn)); }
  template <class T>
  PathListenerToken subscribe(T* owner, void (T::*member)(Args...)) {
    static_assert(std::is_base_of_v<Object, T>, "an owner-bound listener must be a scene Object");
    return add(static_cast<const Object*>(owner)->id(), true,
               [owner, member](Args... a) { (owner->*member)(a...); });
  }
  bool unsubscribe(PathListenerToken t) {
    for (auto& e : entries_)
      if (!e.dead && e.token == t) {
        e.dead = true;
        settle();
        return true;
      }
    return false;
  }
  void clear() {
    for (auto& e : entries_) e.dead = true;
    settle();
  }
  [[nodiscard]] int listenerCount() const {
    int n = 0;
    for (auto& e : entries_)
      if (!e.dead && (!e.hasOwner || detail::registry().resolve(e.owner) != nullptr)) ++n;
    return n;
  }
  [[nodiscard]] bool empty() const { return listenerCount() == 0; }

  void invoke(Args... args) {
    size_t n = entries_.size();
    ++depth_;
    for (size_t i = 0; i < n; ++i) {
      auto& e = entries_[i];
      if (e.dead) continue;
      if (e.hasOwner && detail::registry().resolve(e.owner) == nullptr) {
        e.dead = true;
        continue;
      }
      e.fn(args...);
    }
    --depth_;
    settle();
  }
  void operator()(Args... args) { invoke(args...); }

 private:
  struct Entry {
    ObjectId owner;
    bool hasOwner = false;
    bool dead = false;
    PathListenerToken token = 0;
    Fn fn;
  };
  PathListenerToken add(ObjectId owner, bool hasOwner, Fn fn) {
    settle();
    entries_.push_back(Entry{owner, hasOwner, false, ++next_, std::move(fn)});
    return next_;
  }
  void settle() {
    if (depth_ == 0) std::erase_if(entries_, [](const Entry& e) { return e.dead; });
  }

  std::deque<Entry> entries_;
  int depth_ = 0;
  PathListenerToken next_ = 0;
};

}  // namespace eng
