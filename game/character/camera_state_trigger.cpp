/*
 * Polls the animator every frame and acts only on the change from clear to set, using the
 * trigger's name as the name of the state to go to.
 */
#include "game/character/camera_state_trigger.h"

namespace GameDevUtils::CameraController {

void CameraStateTrigger::update() {
  eng::Animator* anim = animator.get();
  CameraController* r = rig.get();
  if (!anim || !r) return;
  // A resized list forgets what was seen, so a trigger that is still set gets handed on again.
  if (seen_.size() != triggers.size()) seen_.assign(triggers.size(), false);
  for (size_t i = 0; i < triggers.size(); ++i) {
    const bool set = anim->isTriggerSet(triggers[i]);
    if (set && !seen_[i])
      if (r->currentState) r->currentState->SetTransitionCondition(triggers[i], true);
    seen_[i] = set;
  }
}

}  // namespace GameDevUtils::CameraController
