#pragma once
// The player's controller in the race and the train scenes. It slides its `Child` model across
// the lane from the "Horizontal" input axis (ChildMovement, clamped to local x -6..6) and runs
// the racer forward by ChildFSpeed while grounded (Move). The train keeps ChildFSpeed at 0: its
// spline movers carry it, and only the slide and the jump are used there.
#include <cstdint>

#include "engine/engine.h"
#include "engine/physics/physics.h"

namespace eng {
class Animator;
class Text;
}  // namespace eng

namespace game {

class SnakeMovement;

class RacePlayerControler : public eng::Behaviour {
 public:
  ENG_COMPONENT(RacePlayerControler)

  static inline eng::ClassWide<eng::Ref<RacePlayerControler>> instance;
  [[nodiscard]] static RacePlayerControler* Get() { return instance.get().get(); }

  eng::Ref<SnakeMovement> MainSnake1;  // train mode only
  eng::Ref<SnakeMovement> MainStake2;  // kept for the editor
  float m_MovingTurnSpeed = 360;
  float m_StationaryTurnSpeed = 180;
  float m_JumpPower = 12;
  float m_GravityMultiplier = 2;
  float m_RunCycleLegOffset = 0.2f;
  float m_MoveSpeedMultiplier = 1;
  float m_AnimSpeedMultiplier = 1;
  float m_GroundCheckDistance = 0.1f;
  eng::Ref<eng::Rigidbody> m_Rigidbody;
  eng::Ref<eng::Animator> m_Animator;
  bool m_IsGrounded = false;
  float m_OrigGroundCheckDistance = 0;
  static constexpr float k_Half = 0.5f;
  float m_TurnAmount = 0;
  float m_ForwardAmount = 0;
  eng::Vec3 m_GroundNormal{};
  float m_CapsuleHeight = 0;
  eng::Vec3 m_CapsuleCenter{};
  eng::Ref<eng::CapsuleCollider> m_Capsule;
  bool m_Crouching = false;
  eng::Ref<eng::Transform> Child;
  float ChildHSpeed = 0;
  float ChildFSpeed = 0;
  bool OneTime = false;
  bool WalkOnRode = false;
  bool IsTriggerOnSkeleton = false;  // train mode only
  bool IsTriggerHurdle = false;
  eng::Ref<eng::GameObject> ok;
  bool IsHitting = false;
  eng::RaycastHit hit;
  float RayLength = 0;
  uint32_t layermask = 0;
  eng::Ref<eng::Text> PlayerPointText;  // train mode only
  eng::Vec3 Hitpoint{};
  int a = 0;
  int b = 0;
  float Acce = 0;
  float waitTime = 0.1f;
  float CurrentTime = 0;
  uint32_t LM = 0;  // layers the ground probe sees

  // One run step; `crouch` and `jump` are ignored.
  void Move(eng::Vec3 move, bool crouch, bool jump);
  void ChildMovement();
  void MoveTowardsCenter();
  void Jump(int JumpvAlue);
  void jumpWait();
  void PlayIdleAnim();
  void Speed(eng::GameObject& Current);
  void CastRay();
  void ClampAcceleration();
  void ApplyExtraTurnRotation();
  void ScaleCapsuleForCrouching(bool crouch);
  void PreventStandingInLowHeadroom();
  void CheckGroundStatus();
  void HandleAirborneMovement();

  void awake() override;
  void start() override;

 private:
  void easeTilt(float axis);
};

}  // namespace game
