#pragma once
// Sideways swerve while the path mover carries the character forward: the "Horizontal" axis
// moves the character's local x (in its carrier's frame), clamped every controlled frame.
#include "game/character/character_behaviour.h"
#include "game/character/input_axes.h"

namespace VANTORIX::CharacterController3 {

class SwerveBehavior : public CharacterBehaviour {
 public:
  static constexpr const char* kAxis = game::kHorizontalAxis;

  float moveSpeed = 3;  // units per second at full axis value

  using CharacterBehaviour::Init;
  void Init() override;
  void DoUpdate() override;
  void DoPhysicsStep() override {}
};

}  // namespace VANTORIX::CharacterController3
