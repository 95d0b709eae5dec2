/*
 * Asks for a reward when the player touches the point, then hides the player by switching off the
 * wanderers' awareness spheres. The reward callback does the switching, raises the granted event
 * and starts a coroutine that waits, switches the spheres on and raises the ended event.
 */
#include "game/character/player_invisible.h"

#include <vector>

#include "engine/physics/physics.h"
#include "game/character/character_controller.h"
#include "game/character/power_up_reward.h"
#include "game/interact/trigger_check.h"

namespace VANTORIX::CharacterController3 {

void PlayerInvisible::start() { characterInvisible = eng::findObjectOfType<CharacterController>(); }

void PlayerInvisible::onTriggerEnter(eng::Collider& other) {
  if (!other.gameObject().compareTag("Player")) return;
  // A touch only makes the request; the effect starts when the callback runs.
  RequestRewarded(this, &PlayerInvisible::TriggerInvisibleCharacter, PowerUpKind::Invisibility);
}

void PlayerInvisible::SetAwareness(bool on) {
  CharacterController* c = characterInvisible.get();
  eng::Transform* root = c ? c->insect.get() : nullptr;
  // Without a character or a wanderers root no sphere is switched, but the callers still raise
  // their events.
  if (!root) return;
  std::vector<game::TriggerCheck*> checks;
  root->gameObject().getComponentsInChildren(checks, true);
  for (game::TriggerCheck* check : checks)
    if (auto* sphere = check->getComponent<eng::SphereCollider>()) sphere->setEnabled(on);
}

void PlayerInvisible::TriggerInvisibleCharacter() {
  SetAwareness(false);
  PowerUpEvents::Raise(PowerUpKind::Invisibility, PowerUpStep::Granted, transform().position(),
                       static_cast<float>(kInvisibleSeconds));
  startCoroutine(TriggerVisibleCharacter());
}

eng::Routine PlayerInvisible::TriggerVisibleCharacter() {
  co_await eng::WaitForSeconds{kInvisibleSeconds};
  // The spheres are collected afresh, so wanderers added during the wait are included and
  // destroyed ones are not touched.
  SetAwareness(true);
  PowerUpEvents::Raise(PowerUpKind::Invisibility, PowerUpStep::Ended, transform().position());
}

}  // namespace VANTORIX::CharacterController3
