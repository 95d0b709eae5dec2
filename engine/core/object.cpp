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
