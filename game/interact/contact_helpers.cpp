#include "game/interact/contact_helpers.h"

#include <vector>

#include "engine/engine.h"
#include "engine/physics/physics.h"

namespace VANTORIX::InteractSyetem {

eng::GameObject& ObjectOfCollider(eng::Collider& collider) { return collider.gameObject(); }

eng::Collider* ColliderOfCollision(const eng::Collision& collision) { return collision.collider; }

namespace {

// Runs `fn` on a snapshot of go's live components of type T. The snapshot sits on a shared stack
// that keeps its storage, so a hit allocates nothing; a nested call stacks above the outer one.
template <class T, class Fn>
void forEachSnapshot(eng::GameObject& go, Fn fn) {
  static std::vector<T*> stack;
  const size_t start = stack.size();
  go.getComponents(stack);
  for (size_t k = start; k < stack.size(); ++k) fn(stack[k]);
  stack.resize(start);
}

}  // namespace

void DisableBoxColliders(eng::GameObject& go) {
  forEachSnapshot<eng::BoxCollider>(go, [](eng::BoxCollider* b) { b->setEnabled(false); });
}

void DestroyColliders(eng::GameObject& go) {
  forEachSnapshot<eng::Collider>(go, [](eng::Collider* c) {
    // Off at once, so no further contact reaches it before it is gone at the end of the frame.
    c->setEnabled(false);
    eng::destroy(c);
  });
}

}  // namespace VANTORIX::InteractSyetem
