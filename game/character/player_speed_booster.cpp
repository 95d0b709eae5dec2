/*
 * Runs a paid speed boost from touch to unwinding. The reward callback opens the hurdles, raises
 * the shared speed, plays the effect and hands the list of opened colliders to a coroutine. That
 * coroutine waits, closes the same colliders and takes the speed back. ChangeSpeed serves both
 * ends, so the stored speed and the path mover are updated together.
 */
#include "game/character/player_speed_booster.h"

#include "engine/physics/physics.h"
#include "game/character/character_controller.h"
#include "game/character/power_up_reward.h"
#include "game/economy/upgarde_manager.h"
#include "game/flow/haptics.h"
#include "game/flow/reference_manager.h"
#include "game/flow/ui_manager.h"

namespace VANTORIX::CharacterController3 {

void PlayerSpeedBooster::start() { upgradeCharacterSpeed = eng::findObjectOfType<CharacterController>(); }

void PlayerSpeedBooster::onTriggerEnter(eng::Collider& other) {
  if (!other.gameObject().compareTag("Player")) return;
  RequestRewarded(this, &PlayerSpeedBooster::TriggerUpgradeCharacterSpeed, PowerUpKind::SpeedBoost);
}

float PlayerSpeedBooster::ChangeSpeed(float delta) {
  game::UpgardeManager* up = game::UpgardeManager::Instance();
  // Without the upgrade manager there is no speed to change; the 0 goes out in the event as the
  // speed.
  if (!up) return 0;
  // The step is relative so that boosts can overlap: from 8, two boosts give 13 and 18, and their
  // ends give 13 and 8 again.
  up->speed += delta;
  if (CharacterController* c = upgradeCharacterSpeed.get())
    if (eng::PathMover* mover = c->splineMove.get()) mover->changeSpeed(up->speed);
  return up->speed;
}

void PlayerSpeedBooster::TriggerUpgradeCharacterSpeed() {
  if (game::ReferenceManager* hub = game::ReferenceManager::Instance())
    if (game::UIManager* ui = hub->uIManager.get())
      if (eng::GameObject* tip = ui->boosterTutorialPanel.get()) tip->setActive(false);
  game::Haptics::Nope();
  std::vector<eng::Ref<eng::Collider>> disabled;
  for (const auto& h : hurdleObjects.levelhurdelObjects) {
    eng::GameObject* go = h.get();
    eng::Collider* col = go ? go->getComponentInChildren<eng::Collider>(true) : nullptr;
    // Empty entries and hurdles without a collider are skipped, so the list holds only what this
    // boost has switched off.
    if (!col) continue;
    col->setEnabled(false);
    disabled.emplace_back(col);
  }
  const float speed = ChangeSpeed(kBoost);
  CharacterController* c = upgradeCharacterSpeed.get();
  eng::ParticleEffect* boost = c ? c->playerBoostpar.get() : nullptr;
  eng::Transform* at = c ? c->playerBoostpar_SpawnPoint.get() : nullptr;
  // The effect is optional: without a template or spawn point the speed and hurdle changes still
  // apply.
  if (boost && at) {
    eng::GameObject* copy = eng::GameObject::instantiate(boost->gameObject(), at);
    particle = copy->getComponent<eng::ParticleEffect>();
    if (eng::ParticleEffect* p = particle.get()) p->play();
    // The effect is removed 0.1 seconds after the boost's own 2 seconds.
    invoke("DestroyBoostParticle", kParticleSeconds, [this] { DestroyBoostParticle(); });
  }
  PowerUpEvents::Raise(PowerUpKind::SpeedBoost, PowerUpStep::Granted, transform().position(), speed);
  startCoroutine(ResetSpeed(std::move(disabled)));
}

void PlayerSpeedBooster::DestroyBoostParticle() {
  // The whole copied object goes, not just its effect component; nothing happens if it is already
  // gone.
  if (eng::ParticleEffect* p = particle.get()) eng::destroy(&p->gameObject());
}

// The list is taken by value because the coroutine outlives the callback that built it.
eng::Routine PlayerSpeedBooster::ResetSpeed(std::vector<eng::Ref<eng::Collider>> disabled) {
  co_await eng::WaitForSeconds{kBoostSeconds};
  for (const auto& r : disabled)
    if (eng::Collider* col = r.get()) col->setEnabled(true);
  const float speed = ChangeSpeed(-kBoost);
  PowerUpEvents::Raise(PowerUpKind::SpeedBoost, PowerUpStep::Ended, transform().position(), speed);
}

}  // namespace VANTORIX::CharacterController3
