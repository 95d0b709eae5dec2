#pragma once
// A component's own callback list (a button's click, a mover reaching its end, a path whose
// points changed). Unlike a class-wide eng::Event it is a plain member. Listeners bound to an
// owner are never called once the owner is destroyed. Invoking walks the listeners present when
// it began; ones removed meanwhile are skipped, ones added meanwhile wait for the next invoke.
// CopyListeners says what a copy (a template being instantiated) gets: a widget's designed
// listeners travel with it; a list filled at run time by others starts empty in the copy.
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>

#include "engine/core/object.h"

namespace eng {

using ListenerToken = uint64_t;

template <bool CopyListeners, class... Args>
class BasicLocalEvent {
 public:
  using Fn = std::function<void(Args...)>;

  BasicLocalEvent() = default;
  BasicLocalEvent(const BasicLocalEvent& o) {
    if constexpr (CopyListeners) {
      if (o.entries_) {
        entries_ = o.entries_;
        std::erase_if(*entries_, [](const Entry& e) { return e.dead; });
      }
      next_ = o.next_;
    }
  }
  BasicLocalEvent& operator=(const BasicLocalEvent& o) {
    if (this != &o) *this = BasicLocalEvent(o);
    return *this;
  }
  BasicLocalEvent& operator=(BasicLocalEvent&&) = default;
  BasicLocalEvent(BasicLocalEvent&&) = default;

  ListenerToken addListener(Fn fn) { return add(ObjectId{}, false, std::move(fn)); }
  ListenerToken addListener(const Object* owner, Fn fn) { return add(owner->id(), true, std::move(fn)); }
  bool removeListener(ListenerToken t) {
    if (!entries_) return false;
    for (auto& e : *entries_)
      if (!e.dead && e.token == t) {
        e.dead = true;
        settle();
        return true;
      }
    return false;
  }
  void removeAllListeners() {
    if (!entries_) return;
    for (auto& e : *entries_) e.dead = true;
    settle();
  }
  [[nodiscard]] int listenerCount() const {
    int n = 0;
    if (!entries_) return 0;
    for (auto& e : *entries_)
      if (!e.dead && (!e.hasOwner || detail::registry().resolve(e.owner) != nullptr)) ++n;
    return n;
  }
  [[nodiscard]] bool empty() const { return listenerCount() == 0; }

  void invoke(Args... args) {
    if (!entries_) return;
    size_t n = entries_->size();
    ++depth_;
    for (size_t i = 0; i < n; ++i) {
      auto& e = (*entries_)[i];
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
    ListenerToken token = 0;
    Fn fn;
  };
  ListenerToken add(ObjectId owner, bool hasOwner, Fn fn) {
    settle();
    if (!entries_) entries_.emplace();
    entries_->push_back(Entry{owner, hasOwner, false, ++next_, std::move(fn)});
    return next_;
  }
  void settle() {
    if (depth_ == 0 && entries_) std::erase_if(*entries_, [](const Entry& e) { return e.dead; });
  }

  // A deque keeps each entry in place while a listener adds more. Made at the first listener: an
  // empty one already takes two blocks of the heap, and an event without listeners needs none.
  std::optional<std::deque<Entry>> entries_;
  int depth_ = 0;
  ListenerToken next_ = 0;
};

// Copied with its component (widgets' designed listeners).
template <class... Args>
using UIEvent = BasicLocalEvent<true, Args...>;
// Starts empty in a copy (lists that others fill at run time).
template <class... Args>
using LocalEvent = BasicLocalEvent<false, Args...>;

}  // namespace eng
