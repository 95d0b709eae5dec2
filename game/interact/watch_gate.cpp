/*
 * Requests a rewarded advertisement when a character enters and raises the level in its callback.
 */
#include "game/interact/watch_gate.h"

#include "game/ads/mediation_manager.h"
#include "game/character/character_controller.h"
#include "game/flow/reference_manager.h"
#include "game/interact/contact_helpers.h"

namespace game {

using CharacterController = VANTORIX::CharacterController3::CharacterController;

void WatchGate::onTriggerEnter(eng::Collider& other) {
  if (!VANTORIX::InteractSyetem::ObjectOfCollider(other).getComponent<CharacterController>()) return;
  // Switched off before the advertisement is requested, so another entry cannot ask for a second
  // one.
  VANTORIX::InteractSyetem::DisableBoxColliders(gameObject());
  MediationManager* ads = MediationManager::Instance();
  if (!ads) return;
  // The callback keeps an id instead of a pointer, since the gate may be gone when the reward
  // arrives.
  const eng::ObjectId self = id();
  ads->Showreardedad([self] {
    if (auto* gate = eng::Ref<WatchGate>::fromId(self).get()) gate->UpGrade();
  });
}

void WatchGate::UpGrade() {
  ReferenceManager* hub = ReferenceManager::Instance();
  CharacterController* c = hub ? hub->characterController.get() : nullptr;
  if (!c) return;
  c->UpgardeLevelOfCharacter(c->currentLevel + 1);
}

}  // namespace game
