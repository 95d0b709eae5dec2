/*
 * Holds the racer's sideways steering and its character movement. ChildMovement and
 * MoveTowardsCenter slide the Child model within its parent and ease its tilt, while Move drives
 * this object's own transform after CheckGroundStatus has refreshed the ground flag and normal.
 * start must run before these, since it saves the capsule size and ground check distance that
 * later methods put back.
 */
#include "game/race/race_player_controler.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/input/input.h"
#include "game/character/input_axes.h"

namespace game {

namespace {
constexpr eng::Vec3 kGravity{0, -9.81f, 0};
}

void RacePlayerControler::awake() {
  instance = eng::Ref<RacePlayerControler>(this);
  a = 30;
  b = 8;
}

void RacePlayerControler::start() {
  m_Rigidbody = getComponent<eng::Rigidbody>();
  if (eng::CapsuleCollider* c = m_Capsule.get()) {
    m_CapsuleHeight = c->height;
    m_CapsuleCenter = c->center;
  }
  m_OrigGroundCheckDistance = m_GroundCheckDistance;
}

void RacePlayerControler::Move(eng::Vec3 move, bool /*crouch*/, bool /*jump*/) {
  const float len = move.magnitude();
  // Longer requests are cut to length 1 and shorter ones kept, so partial input stays partial: (3,
  // 0, 4) becomes (0.6, 0, 0.8).
  if (len > 1) move = len > 0.00001f ? move / len : eng::Vec3{};
  move = transform().inverseTransformDirection(move);
  CheckGroundStatus();
  // Removes the part of the move along the normal: with n = (0, 1, 0), (0.3, 0.5, 0.8) becomes
  // (0.3, 0, 0.8). A zero normal has no direction, so it is skipped.
  if (m_GroundNormal.sqrMagnitude() > std::numeric_limits<float>::epsilon()) {
    const eng::Vec3 n = m_GroundNormal.normalized();
    move = move - n * eng::Vec3::dot(move, n);
  }
  m_TurnAmount = std::atan2(move.x, move.z);
  m_ForwardAmount = move.z;
  if (!m_IsGrounded) return;

  OneTime = false;
  m_GravityMultiplier = 2;
  HandleAirborneMovement();
  if (eng::Rigidbody* rb = m_Rigidbody.get()) rb->isKinematic = true;
  transform().translate(eng::Vec3::forward() * (eng::Time::deltaTime() * ChildFSpeed * m_ForwardAmount));
  if (eng::Animator* anim = m_Animator.get(); anim && anim->currentState() != "Run") anim->play("Run");
}

void RacePlayerControler::CheckGroundStatus() {
  eng::RaycastHit ground;
  // The ray starts 0.1 above the pivot so that it does not begin in the ground; it reaches
  // m_GroundCheckDistance less 0.1 below the pivot.
  const eng::Vec3 from = transform().position() + eng::Vec3::up() * 0.1f;
  if (eng::Physics::raycast(from, eng::Vec3::down(), ground, m_GroundCheckDistance, LM)) {
    m_GroundNormal = ground.normal;
    m_IsGrounded = true;
  } else {
    m_IsGrounded = false;
  }
}

void RacePlayerControler::HandleAirborneMovement() {
  eng::Rigidbody* rb = m_Rigidbody.get();
  if (!rb) return;
  // Adds only the excess over one gravity: a multiplier of 2 gives (0, -9.81, 0), and 1 gives
  // nothing.
  rb->addForce(kGravity * m_GravityMultiplier - kGravity);
  m_GroundCheckDistance = rb->velocity.y <= 0 ? m_OrigGroundCheckDistance : 0.01f;
}

void RacePlayerControler::ChildMovement() {
  eng::Transform* child = Child.get();
  if (!child) return;
  const float axis = eng::Input::getAxis(game::kHorizontalAxis);
  const float dt = eng::Time::deltaTime();
  if (!WalkOnRode) {
    eng::Vec3 p = child->localPosition();
    p.x = std::clamp(p.x + axis * kSlideRate * dt, -kSlideLimit, kSlideLimit);
    child->setLocalPosition(p);
  }
  // Half steering eases at half the full rate; no steering eases at a tenth of it.
  EaseTilt(axis != 0 ? dt * std::fabs(axis * ChildHSpeed) : dt * ChildHSpeed / 10);
}

void RacePlayerControler::MoveTowardsCenter() {
  eng::Transform* child = Child.get();
  if (!child) return;
  const float dt = eng::Time::deltaTime();
  if (!WalkOnRode) {
    eng::Vec3 p = child->localPosition();
    // Each call covers a share of the remaining offset, so the slide slows near the centre; the
    // clamp prevents overshoot on a long frame.
    p.x = eng::mathf::lerp(p.x, 0.0f, std::clamp(dt * std::fabs(ChildHSpeed / 15), 0.0f, 1.0f));
    child->setLocalPosition(p);
  }
  // The input is not read here, so the tilt eases at the resting rate.
  EaseTilt(dt * ChildHSpeed / 10);
}

// Steering either way eases the model towards level; only the rate differs.
void RacePlayerControler::EaseTilt(float t) {
  eng::Transform* child = Child.get();
  if (!child) return;
  child->setLocalRotation(eng::Quat::slerp(child->localRotation(), eng::Quat::identity(), t));
}

void RacePlayerControler::Jump(int JumpvAlue) {
  eng::Debug::log("thatsit");
  if (eng::Rigidbody* rb = m_Rigidbody.get()) rb->velocity.y = static_cast<float>(JumpvAlue);
}

void RacePlayerControler::jumpWait() {
  if (eng::Animator* anim = m_Animator.get()) anim->setBool("Jump", false);
}

void RacePlayerControler::PlayIdleAnim() {
  if (eng::Animator* anim = m_Animator.get()) anim->play("Idle");
}

void RacePlayerControler::Speed(eng::GameObject& Current) {
  Current.transform().translate(eng::Vec3::forward() * (eng::Time::deltaTime() * ChildFSpeed * m_ForwardAmount));
}

void RacePlayerControler::CastRay() {
  const eng::Vec3 from = transform().position();
  if (eng::Physics::raycast(from, -transform().up(), hit, RayLength, layermask)) {
    Hitpoint = hit.point;
    // A 0.02 s step covers 20% of the gap; 0.1 s or more lands on the hit point.
    transform().setPosition(eng::Vec3::lerp(from, Hitpoint, std::clamp(eng::Time::deltaTime() * 10, 0.0f, 1.0f)));
    IsHitting = true;
  } else {
    IsHitting = false;
  }
}

void RacePlayerControler::ClampAcceleration() { Acce = std::clamp(Acce, 0.0f, 1.0f); }

void RacePlayerControler::ApplyExtraTurnRotation() {
  // A forward amount of 0.5 gives the rate halfway between the two; moving backward counts as
  // standing still.
  const float rate = eng::mathf::lerp(m_StationaryTurnSpeed, m_MovingTurnSpeed, std::clamp(m_ForwardAmount, 0.0f, 1.0f));
  transform().rotate({0, m_TurnAmount * rate * eng::Time::deltaTime(), 0});
}

// Sweeps a sphere upward using the saved standing height, not the present one, to learn whether a
// halved capsule has room to grow back.
bool RacePlayerControler::CapsuleHitsAbove() const {
  const eng::CapsuleCollider* c = m_Capsule.get();
  const eng::Rigidbody* rb = m_Rigidbody.get();
  if (!c || !rb) return false;
  const float r = c->radius * k_Half;
  eng::RaycastHit above;
  return eng::Physics::sphereCast(rb->position() + eng::Vec3::up() * r, r, eng::Vec3::up(), above, m_CapsuleHeight - r,
                                  eng::Physics::kAllLayers, true);
}

void RacePlayerControler::ScaleCapsuleForCrouching(bool crouch) {
  eng::CapsuleCollider* c = m_Capsule.get();
  if (!c) return;
  if (m_IsGrounded && crouch) {
    // Without this, repeated calls would keep halving the capsule: 2, then 1, then 0.5.
    if (m_Crouching) return;
    c->height = c->height / 2;
    c->center = c->center / 2;
    m_Crouching = true;
    return;
  }
  // With no headroom the capsule keeps its present size, and a later call can try again.
  if (CapsuleHitsAbove()) {
    m_Crouching = true;
    return;
  }
  c->height = m_CapsuleHeight;
  c->center = m_CapsuleCenter;
  m_Crouching = false;
}

void RacePlayerControler::PreventStandingInLowHeadroom() {
  if (!m_Crouching && CapsuleHitsAbove()) m_Crouching = true;
}

}  // namespace game
