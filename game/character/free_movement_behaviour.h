#pragma once
// Joystick roaming with physics: the stick turns the character about the world up axis and a
// pushed stick drives it forward at `forwardSpeed`, keeping the body's vertical velocity so
// gravity goes on acting.
#include <memory>

#include "game/character/character_behaviour.h"
#include "game/character/joy_stick_input.h"

namespace VANTORIX::CharacterController3 {

class FreeMovementBehaviour : public CharacterBehaviour {
 public:
  float forwardSpeed = 4;
  float rotationSpeed = 10;
  float animatorSpeedFactor = 1;
  std::unique_ptr<JoyStickInput> joyStickInput;  // made at preparation
  float currentRotation = 0;                     // degrees, 0 = stick up, 90 = stick right
  eng::Vec3 currentVelocity{};

  using CharacterBehaviour::Init;
  void Init() override;
  void DoUpdate() override;
  void DoPhysicsStep() override;

 private:
  void Movement();
  void Rotation();
};

}  // namespace VANTORIX::CharacterController3
