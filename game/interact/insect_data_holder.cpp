/*
 * Picks the object template for an evolution level by a linear search.
 */
#include "game/interact/insect_data_holder.h"

namespace game {

eng::GameObject* InsectDataHolder::GetObject(LevelType levelType) const {
  // A match whose template is unset returns null, not the fallback.
  for (const Data& d : insectData)
    if (d.levelType == levelType) return d.insectPrefeb.get();
  if (insectData.empty()) return nullptr;
  return insectData.front().insectPrefeb.get();
}

}  // namespace game
