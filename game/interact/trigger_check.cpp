/*
 * Sets a wanderer's MoveTowardPlayer to hunt or flee when the player enters, by comparing level
 * counts. The collider only has to carry the Player tag; the count compared is the hub
 * character's. Without a Collectable above it or a hub character nothing changes, not even the
 * animation.
 */
#include "game/interact/trigger_check.h"

#include "engine/anim/animator.h"
#include "engine/physics/physics.h"
#include "game/character/character_controller.h"
#include "game/flow/reference_manager.h"
#include "game/interact/collectable.h"
#include "game/openworld/move_toward_player.h"

namespace game {

void TriggerCheck::onTriggerEnter(eng::Collider& other) {
  if (!other.gameObject().compareTag("Player")) return;
  auto* collectable = getComponentInParent<VANTORIX::InteractSyetem::Collectable>(true);
  if (collectable == nullptr) {
    eng::Debug::log("Collectable component not found on parent object.");
    return;
  }
  ReferenceManager* hub = ReferenceManager::Instance();
  auto* player = hub ? hub->characterController.get() : nullptr;
  if (player == nullptr) return;
  auto* mover = getComponentInParent<MoveTowardPlayer>(true);
  // Strictly less: a player at 4 is hunted by a 5, while a player at 5 makes that same wanderer
  // flee.
  if (player->currentLevelCount < collectable->levelCount) {
    if (mover) {
      mover->isReached = false;
      mover->isTriggerCheck = true;
    }
  } else if (mover) {
    mover->speed = kFleeSpeed;
    mover->isOppositeDirection = true;
    mover->isReached = false;
  }
  if (auto* animator = getComponent<eng::Animator>()) {
    animator->setTrigger("Walk");
  } else {
    eng::Debug::log("Animator component is missing on this object.");
  }
}

}  // namespace game
