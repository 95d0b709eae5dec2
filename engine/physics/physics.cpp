/*
 * Connects scene components to the physics system. Colliders and bodies register with the
 * PhysicsSystem singleton when enabled and leave it when disabled, and each collider turns its
 * fields and a transform into a world Placement. Rigidbody calls only record forces and target
 * poses for later use. Queries first sync the system, then ask its world, and finally map shape
 * ids back to 3D colliders, dropping flat ones. The overlap queries share one id buffer held by
 * the system.
 */
#include "engine/physics/physics.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/physics/physics_system.h"

namespace eng {
namespace {
Vec3 absOf(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
float at(Vec3 v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }
}  // namespace

// ---------------------------------------------------------------- colliders

namespace physics {

// The search begins at the collider's own object and climbs the parents, so the nearest body wins.
// A disabled body is passed over and the climb continues; without an active one the result is
// null.
Rigidbody* ColliderBase::attachedRigidbody() const {
  for (const Transform* t = &transform(); t; t = t->parent())
    if (Rigidbody* b = t->gameObject().getComponent<Rigidbody>())
      if (b->isActiveAndEnabled()) return b;
  return nullptr;
}

void ColliderBase::onEnable() { PhysicsSystem::get().addCollider(*this); }
void ColliderBase::onDisable() { PhysicsSystem::get().removeCollider(*this); }

}  // namespace physics

physics::Placement physics::ColliderBase::worldPlacement() const { return placementIn(transform()); }

// Scale is applied by absolute value, so mirrored objects keep positive extents: size (1, 2, 1)
// with scale (2, -1, 1) gives half extents (1, 1, 0.5).
physics::Placement BoxCollider::placementIn(const Transform& t) const {
  return physics::Placement::box(t.transformPoint(center), Vec3::scale(absOf(size), absOf(t.lossyScale())) * 0.5f,
                                 t.rotation());
}

// A ball cannot stretch unevenly, so the largest scale is used: radius 0.5 under scale (1, 3, 2)
// becomes 1.5.
physics::Placement SphereCollider::placementIn(const Transform& t) const {
  Vec3 s = absOf(t.lossyScale());
  return physics::Placement::sphere(t.transformPoint(center), std::fabs(radius) * std::max({s.x, s.y, s.z}));
}

physics::Placement CapsuleCollider::placementIn(const Transform& t) const {
  Vec3 s = absOf(t.lossyScale());
  int axis = std::clamp(direction, 0, 2);
  // The radius follows the larger scale across the axis and the height the scale along it.
  // Direction 1, radius 0.5, height 2 and scale (1, 2, 3) give radius 1.5 and height 4.
  float across = std::max(at(s, (axis + 1) % 3), at(s, (axis + 2) % 3));
  return physics::Placement::capsule(t.transformPoint(center), std::fabs(radius) * across,
                                     std::fabs(height) * at(s, axis), axis, t.rotation());
}

physics::Placement BoxCollider2D::placementIn(const Transform& t) const {
  Vec3 s = absOf(t.lossyScale());
  Vec3 c = t.transformPoint({offset.x, offset.y, 0});
  physics::Placement p = physics::Placement::box2D({c.x, c.y}, {std::fabs(size.x) * s.x * 0.5f, std::fabs(size.y) * s.y * 0.5f});
  // The full 3D rotation is passed on; makeGeom reduces it to a turn in the plane.
  p.rotation = t.rotation();
  return p;
}

// ---------------------------------------------------------------- bodies

Rigidbody::Rigidbody(const Rigidbody& o)
    : Component(o),
      velocity(o.velocity),
      angularVelocity(o.angularVelocity),
      mass(o.mass),
      drag(o.drag),
      useGravity(o.useGravity),
      isKinematic(o.isKinematic),
      freezeRotation(o.freezeRotation) {}

// force_ gathers acceleration and impulse_ gathers velocity change, so mass is divided out for two
// of the modes and skipped for the others. A force of 10 on mass 2 adds 5. Calls add up, and
// copying a body does not carry these sums over.
void Rigidbody::addForce(Vec3 f, ForceMode mode) {
  // The floor keeps a zero or negative mass from causing a division by zero or reversing the push.
  const float m = mass > 1e-6f ? mass : 1e-6f;
  switch (mode) {
    case ForceMode::Force:
      force_ += f / m;
      break;
    case ForceMode::Acceleration:
      force_ += f;
      break;
    case ForceMode::Impulse:
      impulse_ += f / m;
      break;
    case ForceMode::VelocityChange:
      impulse_ += f;
      break;
  }
}

// Stores a request and leaves the transform alone, so position() does not change through this
// call. A second call replaces the first target.
void Rigidbody::movePosition(Vec3 p) {
  movePos_ = p;
  hasMovePos_ = true;
}

void Rigidbody::moveRotation(Quat q) {
  moveRot_ = q.normalized();
  hasMoveRot_ = true;
}

Vec3 Rigidbody::position() const { return transform().position(); }
Quat Rigidbody::rotation() const { return transform().rotation(); }

void Rigidbody::onEnable() { physics::PhysicsSystem::get().addBody(*this); }
void Rigidbody::onDisable() { physics::PhysicsSystem::get().removeBody(*this); }

// ---------------------------------------------------------------- queries

Transform* RaycastHit::transform() const {
  // The hit may outlast its collider, so get() is checked before use and these accessors return
  // null without one.
  Collider* c = collider.get();
  return c ? &c->transform() : nullptr;
}
GameObject* RaycastHit::gameObject() const {
  Collider* c = collider.get();
  return c ? &c->gameObject() : nullptr;
}
Rigidbody* RaycastHit::rigidbody() const {
  Collider* c = collider.get();
  return c ? c->attachedRigidbody() : nullptr;
}

namespace {
// The 3D collider of a shape, or null for a flat one (queries come every step: no cast).
Collider* collider3D(physics::PhysicsSystem& sys, physics::ShapeId id) {
  physics::ColliderBase* c = sys.colliderOf(id);
  // The static_cast is valid only because the kind tag is checked first; colliderOf may also yield
  // null.
  return c && c->serviceKind() == physics::ColliderBase::kKind3D ? static_cast<Collider*>(c) : nullptr;
}

// hit is written only on success, so a caller's earlier values survive a false result.
bool toHit(physics::PhysicsSystem& sys, const physics::RayHit& h, RaycastHit& hit) {
  Collider* c = collider3D(sys, h.shape);
  if (!c) return false;
  hit.point = h.point;
  hit.normal = h.normal;
  hit.distance = h.distance;
  hit.collider = c;
  return true;
}

size_t collidersOf(physics::PhysicsSystem& sys, const std::vector<physics::ShapeId>& ids,
                   std::vector<Collider*>& out) {
  // Old contents are discarded first. Ids without a 3D collider are skipped, so the count can be
  // lower than the number of ids.
  out.clear();
  for (physics::ShapeId id : ids)
    if (Collider* c = collider3D(sys, id)) out.push_back(c);
  return out.size();
}
}  // namespace

bool Physics::raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, uint32_t layerMask,
                      bool ignoreTriggers) {
  auto& sys = physics::PhysicsSystem::get();
  // Must come before the world is asked, so that the query runs on synced shapes.
  sys.syncForQuery();
  physics::RayHit h;
  // toHit runs only after the world reports a hit, when h has been filled.
  return sys.world().raycast(origin, direction, maxDistance, layerMask, ignoreTriggers, h) && toHit(sys, h, hit);
}

bool Physics::raycast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask, bool ignoreTriggers) {
  RaycastHit hit;
  return raycast(origin, direction, hit, maxDistance, layerMask, ignoreTriggers);
}

bool Physics::sphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit, float maxDistance,
                         uint32_t layerMask, bool ignoreTriggers) {
  auto& sys = physics::PhysicsSystem::get();
  sys.syncForQuery();
  physics::RayHit h;
  return sys.world().sphereCast(origin, radius, direction, maxDistance, layerMask, ignoreTriggers, h) &&
         toHit(sys, h, hit);
}

size_t Physics::overlapSphere(Vec3 centre, float radius, std::vector<Collider*>& out, uint32_t layerMask,
                             bool ignoreTriggers) {
  auto& sys = physics::PhysicsSystem::get();
  sys.syncForQuery();
  // queryIds is reused by later overlap queries, so its ids are turned into colliders in out
  // before returning.
  sys.world().overlapSphere(centre, radius, layerMask, ignoreTriggers, sys.queryIds);
  return collidersOf(sys, sys.queryIds, out);
}

std::vector<Collider*> Physics::overlapSphere(Vec3 centre, float radius, uint32_t layerMask, bool ignoreTriggers) {
  std::vector<Collider*> out;
  // Builds a new vector on each call; frequent callers can keep one and use the overload that
  // fills it.
  overlapSphere(centre, radius, out, layerMask, ignoreTriggers);
  return out;
}

size_t Physics::overlapBox(Vec3 centre, Vec3 halfExtents, Quat rotation, std::vector<Collider*>& out,
                          uint32_t layerMask, bool ignoreTriggers) {
  auto& sys = physics::PhysicsSystem::get();
  sys.syncForQuery();
  sys.world().overlapBox(centre, halfExtents, rotation, layerMask, ignoreTriggers, sys.queryIds);
  return collidersOf(sys, sys.queryIds, out);
}

std::vector<Collider*> Physics::overlapBox(Vec3 centre, Vec3 halfExtents, Quat rotation, uint32_t layerMask,
                                           bool ignoreTriggers) {
  std::vector<Collider*> out;
  overlapBox(centre, halfExtents, rotation, out, layerMask, ignoreTriggers);
  return out;
}

void Physics::syncTransforms() { physics::PhysicsSystem::get().syncNow(); }

Vec3 Physics::gravity() { return physics::PhysicsSystem::get().gravity; }
void Physics::setGravity(Vec3 g) { physics::PhysicsSystem::get().gravity = g; }

}  // namespace eng
