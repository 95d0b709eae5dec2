#pragma once
// A ramp before an obstacle: the player's first collision with it hands a hop to the
// character's jump behaviour (slot 2) and switches the obstacle's collider off, so the insect
// clears it. The class-wide onJumpTrigger carries the hop request to the jump behaviour; it is
// emptied when any ramp is destroyed (the jump behaviour subscribes again at every scene load).
#include "engine/engine.h"
#include "game/interact/collide_effector.h"

namespace VANTORIX::CharacterController3 {
class CharacterController;
}

namespace VANTORIX::InteractSyetem {

class JumpTrigger final : public CollideEffector {
 public:
  ENG_COMPONENT(JumpTrigger)
  static constexpr int kJumpSlot = 2;
  static constexpr float kRotateAfterSeconds = 0.4f;

  static inline eng::Event<> onJumpTrigger;

  eng::Ref<VANTORIX::CharacterController3::CharacterController> characterController;
  eng::Ref<eng::Collider> hurdlCollider;  // the obstacle the hop clears

  void onDestroy() override;

 protected:
  void OnEffect(eng::Collider& other, IEffectContainer& container) override;
};

}  // namespace VANTORIX::InteractSyetem
