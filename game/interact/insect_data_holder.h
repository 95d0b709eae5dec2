#pragma once
// A catalogue of level-object templates by evolution level (a data asset, shared by reference).
#include <vector>

#include "engine/engine.h"
#include "game/flow/level_type.h"

namespace game {

class InsectDataHolder {
 public:
  struct Data {
    eng::Ref<eng::GameObject> insectPrefeb;
    LevelType levelType = LevelType::Level1;
  };

  std::vector<Data> insectData;

  // The template of the first entry of `levelType`; without one, the first entry's template;
  // empty for an empty catalogue.
  [[nodiscard]] eng::GameObject* GetObject(LevelType levelType) const;
};

}  // namespace game
