#include "game/interact/foot_step_genrator.h"

#include "engine/physics/physics.h"
#include "game/flow/game_controller.h"

namespace game {

void FootStepGenrator::awake() { GameController::onGameplay.subscribe(this, &FootStepGenrator::OngamePlay); }

void FootStepGenrator::OngamePlay() { canGenrate = true; }

void FootStepGenrator::fixedUpdate() {
  eng::RaycastHit hit;
  const eng::Transform& t = transform();
  if (!eng::Physics::raycast(t.position(), -t.up(), hit, rayCastLength, layerMask)) return;
  // The log is off in a running game; the lines are only built when someone reads them.
  const bool logging = eng::Debug::enabled();
  if (logging) eng::Debug::log("Front Hit");
  eng::GameObject* ground = hit.gameObject();
  if (ground == nullptr || !ground->compareTag("Ground")) return;
  if (logging) eng::Debug::log("Front Hit" + ground->name());
  if (!canGenrate) return;
  if (eng::GameObject* prefab = prefebFootStep.get()) {
    eng::GameObject* print = eng::GameObject::instantiate(*prefab, hit.point, prefab->transform().rotation());
    eng::destroy(print, kLife);
    ++placed_;
  }
  canGenrate = false;
  startCoroutine(Delay());
}

eng::Routine FootStepGenrator::Delay() {
  co_await eng::WaitForSeconds{kGap};
  canGenrate = true;
}

}  // namespace game
