#include "game/character/jump_behaviour.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "game/interact/jump_trigger.h"

namespace VANTORIX::CharacterController3 {

void JumpBehaviour::Init() {
  CanControl(false);
  jumpInput = std::make_shared<JumpInput>(jumpDelay);
  // The ramp's request reaches this scene's input only; a later preparation makes a new one. Bound
  // to the character, so the entry goes with its scene instead of piling up over reloads.
  auto request = [input = std::weak_ptr<JumpInput>(jumpInput)] {
    if (auto in = input.lock()) in->DoIJum();
  };
  if (GameDevUtils::GameDevBehaviour* c = character())
    VANTORIX::InteractSyetem::JumpTrigger::onJumpTrigger.subscribe(c, request);
  else
    VANTORIX::InteractSyetem::JumpTrigger::onJumpTrigger.subscribe(request);
  isPerformingJump = false;
  intercept = 0;
}

void JumpBehaviour::DoUpdate() {
  if (!CanControl() || !jumpInput) return;
  if (jumpInput->CanJmp()) {
    intercept = 0;
    isPerformingJump = true;
  }
}

void JumpBehaviour::DoPhysicsStep() {
  if (!CanControl() || !isPerformingJump) return;
  auto* c = character();
  if (c == nullptr) return;
  // The model object: the one carrying the character's animation controller.
  eng::Animator* a = c->Animator();
  eng::Transform& model = a ? a->transform() : c->transform();
  currentPosition = model.position();
  intercept = std::min(intercept + eng::Time::deltaTime(), jumpDelay);
  const float t = jumpDelay > 0 ? intercept / jumpDelay : 1.0f;
  currentPosition.y = jumpPower * (animationCurve ? animationCurve(t) : 0.0f);
  model.setPosition(currentPosition);
  if (intercept >= jumpDelay) isPerformingJump = false;
}

}  // namespace VANTORIX::CharacterController3
