#include "game/interact/foot_step_genrator.h"

#include "engine/physics/physics.h"
#include "game/flow/game_controller.h"

namespace game {

void FootStepGenrator::awake() { GameController::onGameplay.subscribe(this, &FootStepGenrator::OngamePlay); }

void FootStepGenrator::OngamePlay() { canGenrate = true; }

void FootStepGenrator::fixedUpdate() {
  const double now = eng::Time::time();
  for (int i = 0; i < kPrints; ++i)
    if (eng::GameObject* p = prints_[i].get(); p && p->activeSelf() && now >= until_[i]) p->setActive(false);
  if (resumeAt_ >= 0 && now >= resumeAt_) {
    resumeAt_ = -1;
    canGenrate = true;
  }
  if (!casting_) return;
  // The log is off in a running game; the lines are only built when someone reads them.
  const bool logging = eng::Debug::enabled();
  // Between footprints the ray would find nothing to do (in a running game, nothing to say).
  if (!canGenrate && !logging) return;
  eng::RaycastHit hit;
  const eng::Transform& t = transform();
  if (!eng::Physics::raycast(t.position(), -t.up(), hit, rayCastLength, layerMask)) return;
  if (logging) eng::Debug::log("Front Hit");
  eng::GameObject* ground = hit.gameObject();
  if (ground == nullptr || !ground->compareTag("Ground")) return;
  if (logging) eng::Debug::log("Front Hit" + ground->name());
  if (!canGenrate) return;
  if (prefebFootStep) {
    place(hit.point);
    ++placed_;
  }
  canGenrate = false;
  resumeAt_ = now + kGap;
}

// The oldest footprint of the ring is moved here (made from the template the first time round).
void FootStepGenrator::place(const eng::Vec3& at) {
  eng::GameObject* prefab = prefebFootStep.get();
  const int i = next_;
  next_ = (next_ + 1) % kPrints;
  until_[i] = eng::Time::time() + kLife;
  if (eng::GameObject* p = prints_[i].get()) {
    p->transform().setPosition(at);
    p->transform().setRotation(prefab->transform().rotation());
    p->setActive(true);
    return;
  }
  prints_[i] = eng::GameObject::instantiate(*prefab, at, prefab->transform().rotation());
}

}  // namespace game
