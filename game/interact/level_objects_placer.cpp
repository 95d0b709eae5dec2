/*
 * Clones a template at each spawn point in two passes, insects then fruit, both run through Spawn
 * with their own list and catalogue. The spawnObjects flag is checked in awake alone, so a direct
 * call to either public spawn method ignores it and adds another set of copies.
 */
#include "game/interact/level_objects_placer.h"

#include <string>

namespace game {

void LevelObjectsPlacer::awake() {
  if (!spawnObjects) return;
  SpawnInsectObjects();
  SpawnFruitObjects();
}

void LevelObjectsPlacer::SpawnInsectObjects() { Spawn(insectData, dataHolder.get(), "insect"); }

void LevelObjectsPlacer::SpawnFruitObjects() { Spawn(fruitData, fruitDataHolder.get(), "fruit"); }

void LevelObjectsPlacer::Spawn(const std::vector<SpawnData>& data, const InsectDataHolder* holder,
                               const char* what) {
  // An empty list is logged and ends this pass only; the other one still runs.
  if (data.empty()) {
    eng::Debug::logWarning(std::string("No ") + what + " data available to spawn.");
    return;
  }
  for (size_t i = 0; i < data.size(); ++i) {
    const SpawnData& entry = data[i];
    eng::Transform* at = entry.spawnPos.get();
    if (!at) {
      eng::Debug::logWarning(std::string("Spawn position is missing for ") + what + " at index " +
                             std::to_string(i));
      continue;
    }
    // A missing catalogue yields nothing, like an empty one.
    eng::GameObject* original = holder ? holder->GetObject(entry.levelType) : nullptr;
    if (!original) {
      eng::Debug::logWarning(std::string("Failed to get ") + what + " object for LevelType: Level" +
                             std::to_string(static_cast<int>(entry.levelType)));
      continue;
    }
    // The copy takes its pose from the spawn point but becomes a child of the container, not of
    // the point.
    SpawnSingleObject(*original, at->position(), at->rotation(), Insectcontainer.get());
  }
}

eng::GameObject* LevelObjectsPlacer::SpawnSingleObject(const eng::GameObject& obj, eng::Vec3 pos, eng::Quat rot,
                                                       eng::Transform* container) {
  // Placed before its creation runs, so whatever it notes of its position on creation is right.
  eng::GameObject* copy = eng::GameObject::instantiate(obj, pos, rot);
  // A null container is allowed here, since SetParent then uses the placer's own transform.
  SetParent(copy->transform(), container);
  return copy;
}

void LevelObjectsPlacer::SetParent(eng::Transform& child, eng::Transform* parent) {
  child.setParent(parent ? parent : &transform(), true);
}

}  // namespace game
