#include "game/interact/effector_base.h"

#include "game/interact/contact_helpers.h"

namespace VANTORIX::InteractSyetem {

IEffectContainer* EffectorBase::FindContainer(eng::Collider& other) {
  // getComponentInParent looks at the object itself first, then the ancestors, nearest first.
  return ObjectOfCollider(other).getComponentInParent<IEffectContainer>();
}

void EffectorBase::Contact(eng::Collider& other) {
  IEffectContainer* container = FindContainer(other);
  if (!container) return;
  OnEffect(other, *container);
}

void EffectorBase::OnEffect(eng::Collider& other, IEffectContainer& container) {
  // The toucher's origin, not the contact point.
  effectPoint_ = ObjectOfCollider(other).transform().position();
  container.EmitEffect(*this);
}

eng::GameObject& EffectorBase::ObjectOf(eng::Collider& other) { return ObjectOfCollider(other); }

void EffectorBase::DestroyOwnColliders() { DestroyColliders(gameObject()); }

}  // namespace VANTORIX::InteractSyetem
