#pragma once
// What the power-ups share: asking the advertising bridge for a rewarded video whose reward
// reaches the power-up only while it still exists, and the one-level raise of the character.
#include <functional>

#include "engine/engine.h"
#include "game/ads/mediation_manager.h"
#include "game/character/power_up_events.h"

namespace VANTORIX::CharacterController3 {

class CharacterController;

// Asks for a rewarded video paying `reward` on `owner` (skipped, and false, without a bridge).
// The reward is granted only inside the bridge's callback, and not at all once `owner` is gone.
template <class T>
bool RequestRewarded(T* owner, void (T::*reward)(), PowerUpKind kind) {
  game::MediationManager* ads = game::MediationManager::Instance();
  if (!ads) return false;
  PowerUpEvents::Raise(kind, PowerUpStep::Requested, owner->transform().position());
  ads->Showreardedad([ref = eng::Ref<T>(owner), reward] {
    if (T* t = ref.get()) (t->*reward)();
  });
  return true;
}

// One evolution level up: count, particle, level and model. The new count is not saved here.
void RaiseCharacterLevel(CharacterController& c);

// Restarts the "Rotate" tween of the character's bar sprite, if it has one.
void RotateBarSprite(CharacterController& c);

}  // namespace VANTORIX::CharacterController3
