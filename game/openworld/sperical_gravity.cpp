/*
 * Pulls bodies along the line from the attractor's centre with a force that does not vary with
 * distance. A GravityBody looks up its attractor and rigidbody when enabled; with either missing,
 * its physics step does nothing.
 */
#include "game/openworld/sperical_gravity.h"

namespace SpericalGravity {

void GravityAttractor::Attract(eng::Rigidbody& body) const {
  eng::Vec3 u = body.transform().position() - transform().position();
  const float d = u.magnitude();
  // At the centre there is no outward direction: the zero vector gives no force, and the turn is
  // skipped.
  u = d < 0.00001f ? eng::Vec3::zero() : u / d;
  body.addForce(u * gravity);
  if (u == eng::Vec3::zero()) return;
  eng::Transform& t = body.transform();
  t.setRotation(eng::Quat::fromToRotation(t.up(), u) * t.rotation());
}

GravityAttractor* GravityBody::FindPlanet() {
  // The flat ground is tagged "Planet" too (the wanderers land on it); only a round one pulls.
  for (eng::GameObject* g : eng::GameObject::findGameObjectsWithTag("Planet"))
    if (auto* a = g->getComponent<GravityAttractor>()) return a;
  return nullptr;
}

void GravityBody::onEnable() {
  planet = FindPlanet();
  rigidbody = getComponent<eng::Rigidbody>();
  if (eng::Rigidbody* b = rigidbody.get()) {
    // Attract supplies both the pull and the rotation, so the engine's own are switched off.
    b->useGravity = false;
    b->freezeRotation = true;
  }
}

void GravityBody::fixedUpdate() {
  GravityAttractor* p = planet.get();
  eng::Rigidbody* b = rigidbody.get();
  if (p && b) p->Attract(*b);
}

}  // namespace SpericalGravity
