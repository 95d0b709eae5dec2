#pragma once
// Class-wide multicast event. Subscribing appends (the same callback may be there twice);
// unsubscribing removes one matching entry (same owner and member function, or same token).
// Invoking calls the entries present when it began, in order, as a snapshot would: entries added
// meanwhile wait for the next invoke, and entries removed meanwhile are still called by the
// invokes already under way (never by later ones). An entry whose owner was destroyed is never
// called. Storage is a deque so a callback that subscribes cannot move the running entry; removed
// entries stay in place until no invoke is running.
#include <array>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>

#include "engine/core/class_wide.h"
#include "engine/core/object.h"

namespace eng {

using EventToken = uint64_t;

template <class... Args>
class Event : public detail::Resettable {
 public:
  using Fn = std::function<void(Args...)>;

  Event() = default;

  EventToken subscribe(Fn fn) { return add(ObjectId{}, false, {}, std::move(fn)); }
  // Bound to an owner's lifetime: never called once the owner is destroyed.
  EventToken subscribe(const Object* owner, Fn fn) { return add(owner->id(), true, {}, std::move(fn)); }
  template <class T>
  EventToken subscribe(T* owner, void (T::*member)(Args...)) {
    static_assert(std::is_base_of_v<Object, T>, "an owner-bound subscriber must be a scene Object");
    return add(static_cast<const Object*>(owner)->id(), true, keyOf(member),
               [owner, member](Args... a) { (owner->*member)(a...); });
  }

  bool unsubscribe(EventToken token) {
    for (auto& e : entries_)
      if (!e.dead && e.token == token) return kill(e), settle(), true;
    return false;
  }
  template <class T>
  bool unsubscribe(T* owner, void (T::*member)(Args...)) {
    ObjectId id = static_cast<const Object*>(owner)->id();
    auto key = keyOf(member);
    for (auto& e : entries_)
      if (!e.dead && e.hasOwner && e.owner == id && e.member == key) return kill(e), settle(), true;
    return false;
  }
  // Removes every entry of this owner.
  void unsubscribeAll(const Object* owner) {
    for (auto& e : entries_)
      if (!e.dead && e.hasOwner && e.owner == owner->id()) kill(e);
    settle();
  }

  void invoke(Args... args) {
    size_t n = entries_.size();
    uint64_t serial = ++invokes_;
    ++depth_;
    for (size_t i = 0; i < n; ++i) {
      Entry& e = entries_[i];
      if (e.dead && e.removedAt < serial) continue;  // removed before this invoke began
      if (e.hasOwner && detail::registry().resolve(e.owner) == nullptr) {
        kill(e);
        e.removedAt = 0;
        continue;
      }
      e.fn(args...);
    }
    if (--depth_ == 0 && dirty_) compact();
  }
  void operator()(Args... args) { invoke(args...); }

  // True when no live subscriber remains.
  [[nodiscard]] bool empty() const { return count() == 0; }
  [[nodiscard]] size_t count() const {
    size_t c = 0;
    for (const auto& e : entries_)
      if (!e.dead && (!e.hasOwner || detail::registry().resolve(e.owner) != nullptr)) ++c;
    return c;
  }
  void clear() {
    for (auto& e : entries_) kill(e);
    settle();
  }
  void resetToInitial() override { clear(); }
  [[nodiscard]] std::size_t heldEntries() const override { return entries_.size(); }
  [[nodiscard]] std::size_t liveEntries() const override { return count(); }

 private:
  using Key = std::array<unsigned char, 16>;
  struct Entry {
    ObjectId owner;
    bool hasOwner = false;
    bool dead = false;
    uint64_t removedAt = 0;  // the latest invoke begun when it was removed
    Key member{};
    EventToken token = 0;
    Fn fn;
  };

  template <class M>
  static Key keyOf(M m) {
    static_assert(sizeof(M) <= sizeof(Key));
    Key k{};
    std::memcpy(k.data(), &m, sizeof(M));
    return k;
  }
  EventToken add(ObjectId owner, bool hasOwner, Key member, Fn fn) {
    if (depth_ == 0 && dirty_) compact();
    // Entries of destroyed owners go on the next invoke; an event subscribed on every scene load
    // but seldom invoked drops them here, at doubling sizes, so it holds no more than twice what
    // is live.
    if (depth_ == 0 && entries_.size() >= sweepAt_) {
      std::erase_if(entries_, [](const Entry& e) {
        return e.dead || (e.hasOwner && detail::registry().resolve(e.owner) == nullptr);
      });
      sweepAt_ = entries_.size() * 2 > kFirstSweep ? entries_.size() * 2 : kFirstSweep;
    }
    EventToken t = ++nextToken_;
    entries_.push_back(Entry{owner, hasOwner, false, 0, member, t, std::move(fn)});
    return t;
  }
  void kill(Entry& e) {
    e.dead = true;
    e.removedAt = invokes_;
    dirty_ = true;
  }
  void settle() {
    if (depth_ == 0 && dirty_) compact();
  }
  void compact() {
    std::erase_if(entries_, [](const Entry& e) { return e.dead; });
    dirty_ = false;
  }

  static constexpr size_t kFirstSweep = 32;
  std::deque<Entry> entries_;
  size_t sweepAt_ = kFirstSweep;
  int depth_ = 0;
  uint64_t invokes_ = 0;  // invokes begun so far
  bool dirty_ = false;
  EventToken nextToken_ = 0;
};

}  // namespace eng
