#pragma once
// A level object that reacts when a body carrying an effect container touches it. The contact
// flavours (trigger volume, solid collision) find the container; subclasses react in OnEffect,
// calling the base first so the point is recorded and the container hears of it.
#include <string>

#include "engine/engine.h"
#include "game/interact/i_effect_container.h"
#include "game/interact/i_effector.h"

namespace eng {
class Collider;
}

namespace VANTORIX::InteractSyetem {

class EffectorBase : public eng::Behaviour, public IEffector {
 public:
  std::string id;

  [[nodiscard]] const std::string& Id() const final { return id; }
  [[nodiscard]] eng::Vec3 effectPoint() const final { return effectPoint_; }

  // The container on the collider's own object, else on its nearest ancestor; null when none.
  [[nodiscard]] static IEffectContainer* FindContainer(eng::Collider& other);

 protected:
  // `other` touched this effector; `container` is the one found for it.
  virtual void OnEffect(eng::Collider& other, IEffectContainer& container);
  // Shared by the contact flavours: a contact that finds no container changes nothing.
  void Contact(eng::Collider& other);

  // The object a toucher's collider sits on.
  [[nodiscard]] static eng::GameObject& ObjectOf(eng::Collider& other);
  // Removes the colliders of this effector's own object (at the end of the frame).
  void DestroyOwnColliders();

  eng::Vec3 effectPoint_{};
};

}  // namespace VANTORIX::InteractSyetem
