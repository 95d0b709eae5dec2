/*
 * Handles two trigger volumes: one moves a stray SquidMan back to a stored position, the other
 * shows an object when the Player enters.
 */
#include "game/openworld/boundry_detection.h"

#include "engine/physics/physics.h"
#include "game/openworld/player_detection.h"

namespace game {

void BoundryDetection::onTriggerEnter(eng::Collider& other) {
  if (!other.gameObject().compareTag("SquidMan")) return;
  auto* detection = other.gameObject().getComponentInChildren<PlayerDetection>(true);
  if (detection) other.transform().setPosition(detection->initialPosition);
}

void OnOpenWorldCharacter::onEnable() {
  if (enabledOnce_) return;
  // Hiding happens on the first enable only, so enabling this again does not hide an object
  // already revealed.
  enabledOnce_ = true;
  if (eng::GameObject* g = character_G.get()) g->setActive(false);
}

void OnOpenWorldCharacter::onTriggerEnter(eng::Collider& other) {
  if (!other.gameObject().compareTag("Player")) return;
  if (eng::GameObject* g = character_G.get()) g->setActive(true);
}

}  // namespace game
