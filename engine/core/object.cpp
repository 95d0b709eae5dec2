#include "engine/core/object.h"

namespace eng {

void fatal(const char* what) {
  std::fprintf(stderr, "fatal: %s\n", what);
  std::abort();
}

namespace detail {

ObjectId Registry::reserve() {
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.push_back({});
  }
  slots_[index].ptr = nullptr;
  return {index, slots_[index].gen};
}

void Registry::release(ObjectId id) {
  if (id.index >= slots_.size() || slots_[id.index].gen != id.gen) return;
  Slot& s = slots_[id.index];
  s.ptr = nullptr;
  if (++s.gen == 0) s.gen = 1;
  free_.push_back(id.index);
}

}  // namespace detail

namespace {
// Sizes up to 4 KiB in 16-byte classes, carved from 64 KiB blocks that are kept for the process's
// life (a scene's objects come back at every load). Larger objects and sanitized builds use the
// heap directly, so the address sanitizer still sees every object's life.
constexpr std::size_t kGrain = 16;
constexpr std::size_t kClasses = 256;
constexpr std::size_t kBlock = 64 * 1024;
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPoolObjects = false;
#else
constexpr bool kPoolObjects = true;
#endif
struct FreeObject {
  FreeObject* next;
};
// The engine runs on one thread. Never destroyed: objects may be deleted after statics are gone.
struct ObjectPool {
  FreeObject* free[kClasses] = {};
  char* bump = nullptr;
  std::size_t left = 0;
};
ObjectPool& objectPool() {
  static ObjectPool* p = new ObjectPool;
  return *p;
}
std::size_t objectClass(std::size_t size) { return (size + kGrain - 1) / kGrain; }
}  // namespace

void* Object::operator new(std::size_t size) {
  const std::size_t c = objectClass(size);
  if (!kPoolObjects || c == 0 || c > kClasses) return ::operator new(size);
  ObjectPool& pool = objectPool();
  if (FreeObject* f = pool.free[c - 1]) {
    pool.free[c - 1] = f->next;
    return f;
  }
  const std::size_t bytes = c * kGrain;
  if (pool.left < bytes) {
    pool.bump = static_cast<char*>(::operator new(kBlock));
    pool.left = kBlock;
  }
  void* p = pool.bump;
  pool.bump += bytes;
  pool.left -= bytes;
  return p;
}

void Object::operator delete(void* p, std::size_t size) noexcept {
  if (p == nullptr) return;
  const std::size_t c = objectClass(size);
  if (!kPoolObjects || c == 0 || c > kClasses) {
    ::operator delete(p);
    return;
  }
  auto* f = static_cast<FreeObject*>(p);
  f->next = objectPool().free[c - 1];
  objectPool().free[c - 1] = f;
}

namespace {
// A copy made by instantiate() takes the id reserved for it; anything else gets a fresh one.
ObjectId takeId(Object* self) {
  auto& r = detail::registry();
  ObjectId id = r.pendingId;
  if (id.gen != 0)
    r.pendingId = {};
  else
    id = r.reserve();
  r.bind(id, self);
  return id;
}
}  // namespace

Object::Object() : id_(takeId(this)) {}
Object::Object(const Object&) : id_(takeId(this)) {}

Object::~Object() { detail::registry().release(id_); }

void Object::renewId() {
  auto& r = detail::registry();
  r.release(id_);
  id_ = r.reserve();
  r.bind(id_, this);
}

}  // namespace eng
