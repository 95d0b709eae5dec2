#include "game/economy/flag_id_manager.h"

#include <string>

namespace game {

void FlagIdManager::awake() {
  if (!instance.get()) instance = eng::Ref<FlagIdManager>(this);
}

void FlagIdManager::DisableFlag(int flag) {
  eng::Debug::logWarning("FlagIdManager: the flag cut-scene is not available; flag " + std::to_string(flag) +
                         " keeps its look");
}

}  // namespace game
