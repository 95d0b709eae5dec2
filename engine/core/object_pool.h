#pragma once
// Objects made and dropped again and again in play (shots, timers) kept for reuse, so play makes
// none once the pool has grown. giveBack() treats the object as destroyed: its leaving hooks run
// (disable, destroy), its routines and delayed calls stop, it leaves every scene and it and its
// components take new identities, so every handle to what was given back reads as empty. take()
// brings a kept object into the active scene as a new one: its creation hooks run again (awake,
// enable, start). Its fields are as they were left: the taker sets what a use changes. Whatever
// is still kept goes with the pool (or with an engine reset).
#include <cstddef>
#include <vector>

#include "engine/core/game_object.h"

namespace eng {

class ObjectPool {
 public:
  ObjectPool() = default;
  // A copied owner starts with a pool of its own, empty.
  ObjectPool(const ObjectPool&) {}
  // Taking a value over (a class-wide pool put back to its start) drops what was kept.
  ObjectPool& operator=(const ObjectPool&) {
    clear();
    return *this;
  }
  ~ObjectPool() { clear(); }

  // A kept object in the active scene, placed before its hooks run; null when none is kept.
  GameObject* take(Vec3 position, Quat rotation);
  // The same, left where it was.
  GameObject* take();
  // A kept object, else a new copy of `original`, placed in the active scene.
  GameObject* take(const GameObject& original, Vec3 position, Quat rotation);
  // From here on `go` reads as destroyed; nothing happens to an object being destroyed already.
  void giveBack(GameObject* go);
  // Destroys what is kept.
  void clear();
  [[nodiscard]] size_t kept() const;

 private:
  GameObject* next();
  std::vector<Ref<GameObject>> kept_;
};

}  // namespace eng
