#pragma once
// Gravity for round worlds: the attractor (on the object tagged "Planet") pulls every body
// towards its centre and stands it upright on the surface; a body finds the attractor when
// enabled and is pulled once per physics step.
#include "engine/engine.h"
#include "engine/physics/physics.h"

namespace SpericalGravity {

class GravityAttractor : public eng::Behaviour {
 public:
  ENG_COMPONENT(GravityAttractor)

  // Negative pulls towards the centre.
  float gravity = -9.8f;

  // One pull on `body`, and its up axis turned onto the outward direction.
  void Attract(eng::Rigidbody& body) const;
};

class GravityBody : public eng::Behaviour {
 public:
  ENG_COMPONENT(GravityBody)

  eng::Ref<GravityAttractor> planet;
  eng::Ref<eng::Rigidbody> rigidbody;

  void onEnable() override;
  void fixedUpdate() override;

  // The attractor on an object tagged "Planet"; null when none carries one.
  [[nodiscard]] static GravityAttractor* FindPlanet();
};

}  // namespace SpericalGravity
