#pragma once
// Fills a stage with insects and fruit once, when the level is created: each spawn point names
// a level type and the catalogues give the template for it. A bad entry is logged and skipped.
#include <memory>
#include <vector>

#include "engine/engine.h"
#include "game/flow/level_type.h"
#include "game/interact/insect_data_holder.h"

namespace game {

class LevelObjectsPlacer : public eng::Component {
 public:
  ENG_COMPONENT(LevelObjectsPlacer)

  struct SpawnData {
    LevelType levelType = LevelType::Level1;
    eng::Ref<eng::Transform> spawnPos;  // world position and rotation are used
  };

  bool spawnObjects = true;
  std::shared_ptr<InsectDataHolder> dataHolder;
  std::shared_ptr<InsectDataHolder> fruitDataHolder;
  // Where the level's end point is moved at the ending trigger; the placer does not use it.
  eng::Ref<eng::Transform> endPointAttachedTarget;
  // Parent of every spawned object; the placer's own object when empty.
  eng::Ref<eng::Transform> Insectcontainer;
  std::vector<SpawnData> insectData;
  std::vector<SpawnData> fruitData;

  void awake() override;

  void SpawnInsectObjects();
  void SpawnFruitObjects();
  eng::GameObject* SpawnSingleObject(const eng::GameObject& obj, eng::Vec3 pos, eng::Quat rot,
                                     eng::Transform* container);
  void SetParent(eng::Transform& child, eng::Transform* parent);

 private:
  void Spawn(const std::vector<SpawnData>& data, const InsectDataHolder* holder, const char* what);
};

}  // namespace game
