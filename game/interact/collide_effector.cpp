/*
 * Passes solid collisions on to the shared Contact step until `triggered` is set, skipping those
 * without a collider.
 */
#include "game/interact/collide_effector.h"

#include "game/interact/contact_helpers.h"

namespace VANTORIX::InteractSyetem {

void CollideEffector::onCollisionEnter(const eng::Collision& collision) {
  if (triggered) return;
  if (eng::Collider* other = ColliderOfCollision(collision)) Contact(*other);
}

}  // namespace VANTORIX::InteractSyetem
