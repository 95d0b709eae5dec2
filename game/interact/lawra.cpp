#include "game/interact/lawra.h"

#include <algorithm>

#include "engine/physics/physics.h"
#include "game/character/character_controller.h"

namespace VANTORIX::InteractSyetem {

void Lawra::awake() {
  VANTORIX::CharacterController3::CharacterController::onFight.subscribe(this, &Lawra::StartFight);
}

void Lawra::start() {
  invoke("ChangeBehaviour", 0.1, [this] { ChangeBehaviour(); });
}

void Lawra::ChangeBehaviour() {
  if (auto* body = getComponent<eng::Rigidbody>()) eng::destroy(body);
  eng::tween::rotate(transform(), {0, -113, 0}, 0.1);
  const eng::Vec3 p = transform().position();
  eng::tween::move(transform(), {p.x, 0.15f, p.z}, 0.1);
}

void Lawra::fixedUpdate() {
  if (!canfight || !target) return;
  const float t = std::clamp(eng::Time::deltaTime() * kApproachRate, 0.0f, 1.0f);
  transform().setPosition(eng::Vec3::lerpUnclamped(transform().position(), target->position(), t));
}

}  // namespace VANTORIX::InteractSyetem
