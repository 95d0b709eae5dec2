#include "game/interact/contact_helpers.h"

#include <vector>

#include "engine/engine.h"
#include "engine/physics/physics.h"

namespace VANTORIX::InteractSyetem {

eng::GameObject& ObjectOfCollider(eng::Collider& collider) { return collider.gameObject(); }

eng::Collider* ColliderOfCollision(const eng::Collision& collision) { return collision.collider; }

void DisableBoxColliders(eng::GameObject& go) {
  std::vector<eng::BoxCollider*> boxes;
  go.getComponents(boxes);
  for (auto* b : boxes) b->setEnabled(false);
}

void DestroyColliders(eng::GameObject& go) {
  std::vector<eng::Collider*> colliders;
  go.getComponents(colliders);
  for (auto* c : colliders) {
    // Off at once, so no further contact reaches it before it is gone at the end of the frame.
    c->setEnabled(false);
    eng::destroy(c);
  }
}

}  // namespace VANTORIX::InteractSyetem
