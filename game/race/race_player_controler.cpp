#include "game/race/race_player_controler.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/anim/animator.h"
#include "engine/input/input.h"

namespace game {

namespace {
constexpr float kSlideRate = 220;  // local x units per second at full input
constexpr float kSlideLimit = 6;
}  // namespace

void RacePlayerControler::awake() {
  if (!instance.get()) instance = eng::Ref<RacePlayerControler>(this);
  a = 30;
  b = 8;
}

void RacePlayerControler::start() {
  m_Rigidbody = getComponent<eng::Rigidbody>();
  if (auto* capsule = m_Capsule.get()) {
    m_CapsuleHeight = capsule->height;
    m_CapsuleCenter = capsule->center;
  }
  m_OrigGroundCheckDistance = m_GroundCheckDistance;
}

void RacePlayerControler::Move(eng::Vec3 move, bool /*crouch*/, bool /*jump*/) {
  if (move.magnitude() > 1) move = move.magnitude() > 0.00001f ? move.normalized() : eng::Vec3::zero();
  move = transform().inverseTransformDirection(move);
  CheckGroundStatus();
  if (m_GroundNormal.magnitude() > std::numeric_limits<float>::epsilon()) {
    const eng::Vec3 n = m_GroundNormal.normalized();
    move = move - n * eng::Vec3::dot(move, n);
  }
  m_TurnAmount = std::atan2(move.x, move.z);
  m_ForwardAmount = move.z;
  if (!m_IsGrounded) return;
  OneTime = false;
  m_GravityMultiplier = 2;
  HandleAirborneMovement();
  if (auto* body = m_Rigidbody.get()) body->isKinematic = true;
  transform().translate(eng::Vec3::forward() * (eng::Time::deltaTime() * ChildFSpeed * m_ForwardAmount));
  if (auto* anim = m_Animator.get()) anim->play("Run");
}

void RacePlayerControler::CheckGroundStatus() {
  eng::RaycastHit groundHit;
  const eng::Vec3 from = transform().position() + eng::Vec3::up() * 0.1f;
  if (eng::Physics::raycast(from, eng::Vec3::down(), groundHit, m_GroundCheckDistance, LM)) {
    m_GroundNormal = groundHit.normal;
    m_IsGrounded = true;
  } else {
    m_IsGrounded = false;
  }
}

void RacePlayerControler::HandleAirborneMovement() {
  auto* body = m_Rigidbody.get();
  if (!body) return;
  const eng::Vec3 g = eng::Physics::gravity();
  body->addForce(g * m_GravityMultiplier - g, eng::ForceMode::Acceleration);
  m_GroundCheckDistance = body->velocity.y <= 0 ? m_OrigGroundCheckDistance : 0.01f;
}

void RacePlayerControler::easeTilt(float axis) {
  auto* child = Child.get();
  if (!child) return;
  const float dt = eng::Time::deltaTime();
  const float t = axis != 0 ? dt * std::fabs(axis * ChildHSpeed) : dt * ChildHSpeed / 10;
  child->setLocalRotation(eng::Quat::slerp(child->localRotation(), eng::Quat::identity(), std::clamp(t, 0.0f, 1.0f)));
}

void RacePlayerControler::ChildMovement() {
  auto* child = Child.get();
  if (!child) return;
  const float axis = eng::Input::getAxis("Horizontal");
  if (!WalkOnRode) {
    eng::Vec3 p = child->localPosition();
    p.x = std::clamp(p.x + axis * kSlideRate * eng::Time::deltaTime(), -kSlideLimit, kSlideLimit);
    child->setLocalPosition(p);
  }
  easeTilt(axis);
}

void RacePlayerControler::MoveTowardsCenter() {
  auto* child = Child.get();
  if (!child) return;
  if (!WalkOnRode) {
    eng::Vec3 p = child->localPosition();
    p.x = eng::mathf::lerp(p.x, 0.0f, eng::Time::deltaTime() * std::fabs(ChildHSpeed / 15));
    child->setLocalPosition(p);
  }
  easeTilt(0);
}

void RacePlayerControler::Jump(int JumpvAlue) {
  eng::Debug::log("thatsit");
  if (auto* body = m_Rigidbody.get()) body->velocity.y = static_cast<float>(JumpvAlue);
}

void RacePlayerControler::jumpWait() {
  if (auto* anim = m_Animator.get()) anim->setBool("Jump", false);
}

void RacePlayerControler::PlayIdleAnim() {
  if (auto* anim = m_Animator.get()) anim->play("Idle");
}

void RacePlayerControler::Speed(eng::GameObject& Current) {
  Current.transform().translate(eng::Vec3::forward() * (eng::Time::deltaTime() * ChildFSpeed * m_ForwardAmount));
}

void RacePlayerControler::CastRay() {
  const eng::Vec3 from = transform().position();
  if (eng::Physics::raycast(from, -transform().up(), hit, RayLength, layermask)) {
    Hitpoint = hit.point;
    transform().setPosition(eng::Vec3::lerp(from, Hitpoint, std::clamp(eng::Time::deltaTime() * 10, 0.0f, 1.0f)));
    IsHitting = true;
  } else {
    IsHitting = false;
  }
}

void RacePlayerControler::ClampAcceleration() { Acce = std::clamp(Acce, 0.0f, 1.0f); }

void RacePlayerControler::ApplyExtraTurnRotation() {
  const float turnSpeed = eng::mathf::lerp(m_StationaryTurnSpeed, m_MovingTurnSpeed, std::clamp(m_ForwardAmount, 0.0f, 1.0f));
  transform().rotate(eng::Vec3{0, m_TurnAmount * turnSpeed * eng::Time::deltaTime(), 0});
}

void RacePlayerControler::ScaleCapsuleForCrouching(bool crouch) {
  auto* capsule = m_Capsule.get();
  if (!capsule) return;
  if (m_IsGrounded && crouch) {
    if (m_Crouching) return;
    capsule->height /= 2;
    capsule->center = capsule->center / 2;
    m_Crouching = true;
    return;
  }
  const float r = capsule->radius * k_Half;
  eng::RaycastHit headroom;
  const eng::Vec3 from = transform().position() + eng::Vec3::up() * r;
  if (!eng::Physics::sphereCast(from, r, eng::Vec3::up(), headroom, m_CapsuleHeight - r, eng::Physics::kAllLayers,
                                true)) {
    capsule->height = m_CapsuleHeight;
    capsule->center = m_CapsuleCenter;
    m_Crouching = false;
  }
}

void RacePlayerControler::PreventStandingInLowHeadroom() {
  auto* capsule = m_Capsule.get();
  if (!capsule || m_Crouching) return;
  const float r = capsule->radius * k_Half;
  eng::RaycastHit headroom;
  const eng::Vec3 from = transform().position() + eng::Vec3::up() * r;
  if (eng::Physics::sphereCast(from, r, eng::Vec3::up(), headroom, m_CapsuleHeight - r, eng::Physics::kAllLayers,
                               true))
    m_Crouching = true;
}

}  // namespace game
