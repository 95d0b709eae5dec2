#pragma once
// The few collider operations the level objects need, kept in one place.
namespace eng {
class Collider;
class GameObject;
struct Collision;
}  // namespace eng

namespace VANTORIX::InteractSyetem {

// The object a collider sits on.
[[nodiscard]] eng::GameObject& ObjectOfCollider(eng::Collider& collider);
// The other collider of a collision.
[[nodiscard]] eng::Collider* ColliderOfCollision(const eng::Collision& collision);
// Switches off every box volume on `go`.
void DisableBoxColliders(eng::GameObject& go);
// Removes every collider of `go` at the end of the frame.
void DestroyColliders(eng::GameObject& go);

}  // namespace VANTORIX::InteractSyetem
