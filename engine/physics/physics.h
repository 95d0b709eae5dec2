#pragma once
// Colliders, rigid bodies and physics queries for scene objects.
//
// A collider takes part while it is enabled and its object is active in the hierarchy; its size
// is in its object's space and scaled by the object's world scale. Each fixed step, after the
// fixed-step hooks, the physics step (1) applies physics moves and forces, integrates the dynamic
// bodies and stops them on solid colliders without a body, (2) finds the contacts (contact_pass.h),
// (3) delivers the contact hooks: to every enabled component of both colliders' objects, and of
// the body's object when the body sits on an ancestor, each with the other collider, in pair
// order. A collider that is disabled, deactivated or destroyed ends its contacts without an exit.
//
// A collider follows its transform: each step re-reads only the colliders whose transform (or an
// ancestor, or the object's layer) changed, so standing colliders cost nothing. Its own fields
// (size, radius, centre, isTrigger) are read when it is enabled, at the next physics step or
// query after that, whenever its transform changes, and at Physics::syncTransforms().
//
// Queries (Physics::raycast and friends) see the colliders as they were at the first query of the
// current fixed step (or of the frame, outside fixed steps), or at the last physics step if later;
// Physics::syncTransforms() makes moves made since then visible at once.
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/quat.h"
#include "engine/math/vec.h"
#include "engine/physics/shape.h"

namespace eng {

class GameObject;
class Transform;
class Rigidbody;
class Collider;
class Collider2D;

namespace physics {
class PhysicsSystem;

// What 3D and flat colliders share: registration with the physics world while enabled.
class ColliderBase : public Component {
 public:
  static constexpr uint8_t kKind3D = 1, kKindFlat = 2;  // Component::serviceKind()

  bool isTrigger = false;

  // The body on this object or the nearest ancestor that has one, as of the last physics step
  // or query (may be null).
  [[nodiscard]] Rigidbody* attachedRigidbody() const;

  // World placement from the fields and the object's transform.
  [[nodiscard]] Placement worldPlacement() const;
  // The same from `t`, which is this collider's own transform (the physics world has it at hand).
  [[nodiscard]] virtual Placement placementIn(const Transform& t) const = 0;

  void onEnable() override;
  void onDisable() override;

 private:
  // Only the two families derive from here, so the service kind tells which one a collider is.
  friend class eng::Collider;
  friend class eng::Collider2D;
  ColliderBase() { serviceKind_ = kKind3D; }
  ColliderBase(const ColliderBase& o) : Component(o), isTrigger(o.isTrigger) {}

  friend class PhysicsSystem;
  ShapeId shape_{};
  int slot_ = -1;  // entry in the system's collider list while registered
};
}  // namespace physics

class Collider : public physics::ColliderBase {};

// Box of `size` around `center`.
class BoxCollider final : public Collider {
 public:
  ENG_COMPONENT(BoxCollider)
  Vec3 center;
  Vec3 size{1, 1, 1};
  [[nodiscard]] physics::Placement placementIn(const Transform& t) const override;
};

class SphereCollider final : public Collider {
 public:
  ENG_COMPONENT(SphereCollider)
  Vec3 center;
  float radius = 0.5f;
  // Scaled by the largest of the object's world scale components.
  [[nodiscard]] physics::Placement placementIn(const Transform& t) const override;
};

// Capsule along local axis `direction` (0 x, 1 y, 2 z); `height` runs end to end, caps included.
class CapsuleCollider final : public Collider {
 public:
  ENG_COMPONENT(CapsuleCollider)
  Vec3 center;
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;
  // Height scales with the scale along the axis, radius with the larger of the other two.
  [[nodiscard]] physics::Placement placementIn(const Transform& t) const override;
};

// Flat colliders of screen-space widgets; they meet only each other.
class Collider2D : public physics::ColliderBase {
 public:
  Collider2D() { serviceKind_ = kKindFlat; }
  Collider2D(const Collider2D& o) = default;
  Vec2 offset;
};

class BoxCollider2D final : public Collider2D {
 public:
  ENG_COMPONENT(BoxCollider2D)
  Vec2 size{1, 1};
  [[nodiscard]] physics::Placement placementIn(const Transform& t) const override;
};

enum class ForceMode { Force, Impulse, VelocityChange, Acceleration };

class Rigidbody final : public Component {
 public:
  ENG_COMPONENT(Rigidbody)
  Rigidbody() = default;
  Rigidbody(const Rigidbody& o);

  Vec3 velocity;
  Vec3 angularVelocity;  // radians per second about world axes; ignored while rotation is frozen
  float mass = 1.0f;
  float drag = 0.0f;
  bool useGravity = true;
  bool isKinematic = false;  // moved only by its transform and physics moves; never by forces
  bool freezeRotation = false;

  // Applied in the next physics step.
  void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
  void movePosition(Vec3 position);
  void moveRotation(Quat rotation);

  [[nodiscard]] Vec3 position() const;
  [[nodiscard]] Quat rotation() const;

  void onEnable() override;
  void onDisable() override;

 private:
  friend class physics::PhysicsSystem;
  Vec3 force_;         // accumulated acceleration-like terms, cleared each step
  Vec3 impulse_;       // accumulated velocity changes, cleared each step
  Vec3 movePos_;
  Quat moveRot_;
  bool hasMovePos_ = false, hasMoveRot_ = false;
  int slot_ = -1;
};

// What a collision hook receives. The pointers are valid during the hook only.
struct Collision {
  Collider* collider = nullptr;      // the other collider
  Rigidbody* rigidbody = nullptr;    // the other collider's body, if any
  GameObject* gameObject = nullptr;  // the other collider's object
  Transform* transform = nullptr;    // and its transform
  Vec3 relativeVelocity;             // the other side's velocity minus this side's
  Vec3 point;                        // a contact point on the other collider
  Vec3 normal;                       // from the other collider towards this one
};

struct RaycastHit {
  Vec3 point;
  Vec3 normal;
  float distance = 0;
  Ref<Collider> collider;  // reads as empty once that collider is destroyed
  [[nodiscard]] Transform* transform() const;
  [[nodiscard]] GameObject* gameObject() const;
  [[nodiscard]] Rigidbody* rigidbody() const;
};

class Physics {
 public:
  static constexpr uint32_t kAllLayers = 0xffffffffu;
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  // Nearest collider hit along the ray (direction need not be unit) within maxDistance on the
  // layers of layerMask. A collider the ray starts inside is not hit.
  static bool raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = kInfinity,
                      uint32_t layerMask = kAllLayers, bool ignoreTriggers = false);
  static bool raycast(Vec3 origin, Vec3 direction, float maxDistance = kInfinity, uint32_t layerMask = kAllLayers,
                      bool ignoreTriggers = false);
  // A sphere swept along the ray; a collider it starts overlapping is not hit.
  static bool sphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit, float maxDistance = kInfinity,
                         uint32_t layerMask = kAllLayers, bool ignoreTriggers = false);
  // Colliders overlapping the volume, in a stable order. The forms with `out` fill it (cleared
  // first) without allocating once it has grown, and return the count.
  static std::vector<Collider*> overlapSphere(Vec3 centre, float radius, uint32_t layerMask = kAllLayers,
                                              bool ignoreTriggers = false);
  static size_t overlapSphere(Vec3 centre, float radius, std::vector<Collider*>& out,
                              uint32_t layerMask = kAllLayers, bool ignoreTriggers = false);
  static std::vector<Collider*> overlapBox(Vec3 centre, Vec3 halfExtents, Quat rotation = Quat::identity(),
                                           uint32_t layerMask = kAllLayers, bool ignoreTriggers = false);
  static size_t overlapBox(Vec3 centre, Vec3 halfExtents, Quat rotation, std::vector<Collider*>& out,
                           uint32_t layerMask = kAllLayers, bool ignoreTriggers = false);

  // Brings every collider up to date with its transform and its fields now.
  static void syncTransforms();

  static Vec3 gravity();
  static void setGravity(Vec3 g);
};

}  // namespace eng
