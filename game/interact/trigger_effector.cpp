/*
 * Passes an entering collider on to Contact until triggered is set.
 */
#include "game/interact/trigger_effector.h"

namespace VANTORIX::InteractSyetem {

void TriggerEffector::onTriggerEnter(eng::Collider& other) {
  if (triggered) return;
  Contact(other);
}

}  // namespace VANTORIX::InteractSyetem
