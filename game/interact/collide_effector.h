#pragma once
// An effector fed by solid collisions; the collision's collider is the toucher.
#include "game/interact/effector_base.h"

namespace VANTORIX::InteractSyetem {

class CollideEffector : public EffectorBase {
 public:
  // Once true, every further contact is ignored. Latching effectors set it in their OnEffect.
  bool triggered = false;

  void onCollisionEnter(const eng::Collision& collision) override;
};

}  // namespace VANTORIX::InteractSyetem
