#include "engine/core/object.h"

#include "engine/core/size_class_pool.h"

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
// Sizes up to 4 KiB in 16-byte classes, carved from 64 KiB chunks: a scene's objects come back at
// every load.
using ObjectPool = detail::SizeClassPool<16, 256, 64 * 1024>;
ObjectPool& objectPool() {
  static auto* p = new ObjectPool;  // never destroyed: objects may be deleted after statics are gone
  return *p;
}
}  // namespace

void* Object::operator new(std::size_t size) { return objectPool().take(size); }

void Object::operator delete(void* p, std::size_t size) noexcept {
  if (p != nullptr) objectPool().give(p, size);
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
