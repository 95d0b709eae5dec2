#pragma once
// The player's racer controller. Its forward run comes from the run step (Move); in the race the
// path follower carries the racer and the controller only slides the insect model (`Child`)
// sideways across the track from the "Horizontal" axis, with a tilt that eases back to level.
// The train mode drives the same controller with its forward run held at zero.
#include <cstdint>

#include "engine/anim/animator.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "engine/ui/text.h"

namespace game {

class SnakeMovement;

class RacePlayerControler final : public eng::Behaviour {
 public:
  ENG_COMPONENT(RacePlayerControler)

  static inline eng::ClassWide<eng::Ref<RacePlayerControler>> instance;
  [[nodiscard]] static RacePlayerControler* Instance() { return instance.get().get(); }

  // How far the model slides per second at full input, and how far it may go from the lane.
  static constexpr float kSlideRate = 220;
  static constexpr float kSlideLimit = 6;
  static constexpr float k_Half = 0.5f;

  eng::Ref<SnakeMovement> MainSnake1;  // the train's head (train mode only)
  eng::Ref<SnakeMovement> MainStake2;  // kept for the editor
  float m_MovingTurnSpeed = 360;
  float m_StationaryTurnSpeed = 180;
  float m_JumpPower = 12;  // kept for the editor
  float m_GravityMultiplier = 2;
  float m_RunCycleLegOffset = 0.2f;  // kept for the editor
  float m_MoveSpeedMultiplier = 1;   // kept for the editor
  float m_AnimSpeedMultiplier = 1;   // kept for the editor
  float m_GroundCheckDistance = 0.1f;
  eng::Ref<eng::Rigidbody> m_Rigidbody;
  eng::Ref<eng::Animator> m_Animator;
  bool m_IsGrounded = false;
  float m_OrigGroundCheckDistance = 0;
  float m_TurnAmount = 0;
  float m_ForwardAmount = 0;
  eng::Vec3 m_GroundNormal{};
  float m_CapsuleHeight = 0;
  eng::Vec3 m_CapsuleCenter{};
  eng::Ref<eng::CapsuleCollider> m_Capsule;
  bool m_Crouching = false;

  eng::Ref<eng::Transform> Child;  // the insect model that slides sideways
  float ChildHSpeed = 10;          // rate at which the tilt eases back to level
  float ChildFSpeed = 0;           // forward run speed, units per second
  bool OneTime = false;
  bool WalkOnRode = false;  // while set the model does not slide (its tilt still eases)
  bool IsTriggerOnSkeleton = false;
  bool IsTriggerHurdle = false;  // kept
  eng::Ref<eng::GameObject> ok;  // kept
  bool IsHitting = false;
  eng::RaycastHit hit;
  float RayLength = 1;
  uint32_t layermask = eng::Physics::kAllLayers;
  eng::Ref<eng::Text> PlayerPointText;
  eng::Vec3 Hitpoint{};
  int a = 0;  // kept
  int b = 0;  // kept
  float Acce = 0;
  float waitTime = 0.1f;
  float CurrentTime = 0;  // kept
  uint32_t LM = eng::Physics::kAllLayers;  // what the ground probe sees

  // One run step; `crouch` and `jump` are ignored.
  void Move(eng::Vec3 move, bool crouch, bool jump);
  // One sideways step of `Child` from the "Horizontal" axis.
  void ChildMovement();
  // One step drawing `Child` back to the lane centre.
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
  void EaseTilt(float t);
  [[nodiscard]] bool CapsuleHitsAbove() const;
};

}  // namespace game
