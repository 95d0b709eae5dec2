#include "game/flow/reference_manager.h"

namespace game {

// Keeps the first live hub; a slot whose hub went with an earlier scene reads empty.
void ReferenceManager::awake() {
  if (!instance.get()) instance = eng::Ref<ReferenceManager>(this);
}

}  // namespace game
