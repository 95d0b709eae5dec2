/*
 * Hands parked objects back out, last in first out, while the engine does the parking and
 * reviving. giveBack() fills the list of handles that the take() overloads draw from through
 * next().
 */
#include "engine/core/object_pool.h"

#include "engine/core/engine.h"

namespace eng {

GameObject* ObjectPool::next() {
  // Handles whose object is gone or no longer parked are popped and dropped along the way, so one
  // call may discard several.
  while (!kept_.empty()) {
    GameObject* go = kept_.back().get();
    kept_.pop_back();
    if (go && engine().isKeptForReuse(*go)) return go;
  }
  return nullptr;
}

GameObject* ObjectPool::take(Vec3 position, Quat rotation) {
  GameObject* go = next();
  if (!go) return nullptr;
  const Engine::Placement at{position, rotation};
  engine().reuse(go, &at);
  return go;
}

GameObject* ObjectPool::take() {
  GameObject* go = next();
  if (go) engine().reuse(go, nullptr);
  return go;
}

GameObject* ObjectPool::take(const GameObject& original, Vec3 position, Quat rotation) {
  if (GameObject* go = take(position, rotation)) return go;
  return GameObject::instantiate(original, position, rotation);
}

void ObjectPool::giveBack(GameObject* go) {
  // The last test keeps an object that is already parked from being listed twice.
  if (!go || go->isDestroying() || engine().isKeptForReuse(*go)) return;
  engine().keepForReuse(go);
  if (engine().isKeptForReuse(*go)) kept_.emplace_back(go);  // the handle to its new identity
}

void ObjectPool::clear() {
  for (const Ref<GameObject>& r : kept_)
    if (GameObject* go = r.get()) destroy(go);
  kept_.clear();
}

size_t ObjectPool::kept() const {
  size_t n = 0;
  for (const Ref<GameObject>& r : kept_) n += r.get() != nullptr;
  return n;
}

}  // namespace eng
