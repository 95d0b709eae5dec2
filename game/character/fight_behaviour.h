#pragma once
// Tap to shoot at the boss: one projectile per press, sent on one arc to the fight target.
#include "game/character/character_behaviour.h"

namespace VANTORIX::CharacterController3 {

class FightBehaviour : public CharacterBehaviour {
 public:
  static constexpr float kJumpPower = 4;
  static constexpr double kFlightSeconds = 1;

  eng::Ref<eng::GameObject> prefeb;  // the projectile template

  using CharacterBehaviour::Init;
  void Init() override;
  void DoUpdate() override;
  void DoPhysicsStep() override {}

 private:
  void Shoot();
};

}  // namespace VANTORIX::CharacterController3
