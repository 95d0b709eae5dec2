/*
 * Hides the character's canvasPlayer when an object tagged Player enters; the base effect runs
 * first for every contact, and triggered is left alone so later entries count too.
 */
#include "game/interact/riged_body_destroy.h"

#include "game/character/character_controller.h"
#include "game/interact/character_contact.h"

namespace game {

void RigedBodyDestroy::OnEffect(eng::Collider& other, VANTORIX::InteractSyetem::IEffectContainer& container) {
  TriggerEffector::OnEffect(other, container);
  if (!ObjectOf(other).compareTag("Player")) return;
  eng::Debug::log("CameraChange_111");
  auto* c = VANTORIX::InteractSyetem::CharacterOf(other);
  characterController = c;
  if (c && c->canvasPlayer) c->canvasPlayer->setActive(false);
}

}  // namespace game
