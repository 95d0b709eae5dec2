/*
 * Reactivates the character's current insect model, doing nothing when either reference is empty.
 */
#include "game/interact/open_world.h"

#include "game/character/character_controller.h"

namespace game {

void OpenWorld::OpenWorldScene() {
  if (characterController && characterController->currentInsect) characterController->currentInsect->setActive(true);
}

}  // namespace game
