#pragma once
// Every scene object and component is an Object with a slot in one registry. A Ref<T> holds the
// slot index and its generation: once the target is destroyed the slot's generation moves on and
// every Ref to it reads as empty. Nothing ever dereferences a stale Ref.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <algorithm>
#include <type_traits>
#include <utility>
#include <vector>

namespace eng {

class Object;

struct ObjectId {
  uint32_t index = 0;
  uint32_t gen = 0;  // 0 never names a live object
  constexpr bool operator==(const ObjectId&) const = default;
  constexpr uint64_t key() const { return (static_cast<uint64_t>(gen) << 32) | index; }
};

[[noreturn]] void fatal(const char* what);

namespace detail {

struct Slot {
  Object* ptr = nullptr;
  uint32_t gen = 1;
};

class Registry {
 public:
  ObjectId reserve();
  void bind(ObjectId id, Object* o) { slots_[id.index].ptr = o; }
  void release(ObjectId id);
  Object* resolve(ObjectId id) const {
    if (id.index < slots_.size() && slots_[id.index].gen == id.gen) return slots_[id.index].ptr;
    return nullptr;
  }
  size_t liveCount() const { return slots_.size() - free_.size(); }

  // While a template is being copied, references into the template are rewritten to the copy:
  // (original's key, copy's id), sorted by key.
  const std::vector<std::pair<uint64_t, ObjectId>>* remap = nullptr;
  // The id the next copied Object takes (reserved before copying so references can point to it).
  ObjectId pendingId{};

 private:
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
};

// Inline: every handle read goes through it.
inline Registry& registry() {
  // Never destroyed: handles may be read during static destruction at exit.
  static Registry* r = new Registry();
  return *r;
}

inline ObjectId remapped(ObjectId id) {
  const auto* m = registry().remap;
  if (m == nullptr || id.gen == 0) return id;
  const uint64_t key = id.key();
  auto it = std::lower_bound(m->begin(), m->end(), key, [](const auto& e, uint64_t k) { return e.first < k; });
  return it != m->end() && it->first == key ? it->second : id;
}

}  // namespace detail

class Object {
 public:
  Object();
  Object(const Object& other);
  Object& operator=(const Object&) = delete;
  virtual ~Object();
  ObjectId id() const { return id_; }

  // Objects and components come from free lists by size: a scene load makes and drops thousands
  // of them, and the general heap spends more on that churn than on anything the load does.
  static void* operator new(std::size_t size);
  static void operator delete(void* p, std::size_t size) noexcept;
  static void* operator new(std::size_t size, std::align_val_t a) { return ::operator new(size, a); }
  static void operator delete(void* p, std::size_t size, std::align_val_t a) noexcept {
    ::operator delete(p, size, a);
  }

 private:
  friend class Engine;
  // A fresh id in place of the current one: handles to the old one read as empty.
  void renewId();
  ObjectId id_;
  // Some routine or delayed call was started with this as its owner: only then can there be
  // any to stop when it goes.
  bool ownedTimed_ = false;
};

// A handle to an Object (or a subclass). Reads as empty once the target is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : id_(p ? static_cast<const Object*>(p)->id() : ObjectId{}) {}
  Ref(T& p) : id_(static_cast<const Object&>(p).id()) {}
  Ref(const Ref& o) : id_(detail::remapped(o.id_)) {}
  template <class U>
    requires std::is_base_of_v<T, U>
  Ref(const Ref<U>& o) : id_(detail::remapped(o.id())) {}
  Ref& operator=(const Ref& o) = default;
  Ref& operator=(std::nullptr_t) {
    id_ = {};
    return *this;
  }

  static Ref fromId(ObjectId id) {
    Ref r;
    r.id_ = id;
    return r;
  }

  [[nodiscard]] T* get() const { return static_cast<T*>(detail::registry().resolve(id_)); }
  T* operator->() const {
    T* p = get();
    if (!p) fatal("an empty handle was used (its target is missing or destroyed)");
    return p;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return id_ == o.id_; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  bool operator==(const T* p) const { return get() == p; }

  // Checked downcast: empty when the target is not a U.
  template <class U>
  Ref<U> as() const {
    return Ref<U>(dynamic_cast<U*>(get()));
  }
  ObjectId id() const { return id_; }
  void reset() { id_ = {}; }

 private:
  ObjectId id_{};
};

}  // namespace eng
