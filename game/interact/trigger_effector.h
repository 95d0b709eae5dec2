#pragma once
// An effector fed by bodies entering the object's trigger volume.
#include "game/interact/effector_base.h"

namespace VANTORIX::InteractSyetem {

class TriggerEffector : public EffectorBase {
 public:
  // Once true, every further contact is ignored. Latching effectors set it in their OnEffect.
  bool triggered = false;

  void onTriggerEnter(eng::Collider& other) override;
};

}  // namespace VANTORIX::InteractSyetem
