#pragma once
// A scripted hop: when the jump input grants a hop, the model's world height follows
// jumpPower x animationCurve(t / jumpDelay) for jumpDelay seconds of physics steps. The jump
// input is fed by the jump ramp's class-wide request.
#include <functional>
#include <memory>

#include "game/character/character_behaviour.h"
#include "game/character/jump_input.h"

namespace VANTORIX::CharacterController3 {

class JumpBehaviour : public CharacterBehaviour {
 public:
  // Height profile of the hop over 0..1; an empty curve reads as 0.
  std::function<float(float)> animationCurve;
  float jumpPower = 1;
  float jumpDelay = 0.5f;  // seconds: the hop's length and the input's cool-down
  std::shared_ptr<JumpInput> jumpInput;  // made at preparation
  eng::Vec3 currentPosition{};
  float intercept = 0;  // seconds into the current hop
  bool isPerformingJump = false;

  using CharacterBehaviour::Init;
  void Init() override;
  void DoUpdate() override;
  void DoPhysicsStep() override;
};

}  // namespace VANTORIX::CharacterController3
