/*
 * Carries the character along a private copy of the path. Each frame samples the drag; each
 * physics step adds to coveredDistance, places the character, then rotates it. Movement runs first
 * because Rotation reads the distance it has just advanced.
 */
#include "game/character/path_movement_behaviour.h"

#include "engine/anim/animator.h"
#include "engine/physics/physics.h"
#include "game/character/animator_ids.h"

namespace VANTORIX::CharacterController3 {

void PathMovementBehaviour::Init() {
  dragInput = std::make_unique<DragInput>(sensitivity);
  coveredDistance = 0;
  xOffset = 0;
  // Cleared first, so a missing source leaves no old path behind and the physics step takes its
  // standing branch.
  runtimePathCreator.reset();
  if (eng::BezierPath* source = pathCreator.get()) runtimePathCreator = std::make_unique<eng::BezierPath>(*source);
  CanControl(false);
}

void PathMovementBehaviour::DoUpdate() {
  auto* c = character();
  if (c == nullptr) return;
  if (eng::Animator* a = c->Animator()) a->speed = animationMultiplier;
  if (dragInput) dragInput->Calculate();
}

void PathMovementBehaviour::DoPhysicsStep() {
  auto* c = character();
  if (c == nullptr) return;
  if (CanControl() && runtimePathCreator) {
    Movement();
    Rotation();
  } else {
    currentVelocity = {};
  }
  if (eng::Animator* a = c->Animator()) a->setFloat(AnimatorIDs::kValue, currentVelocity.magnitude());
}

void PathMovementBehaviour::Movement() {
  auto* c = character();
  eng::Transform& t = c->transform();
  const float h = dragInput ? dragInput->Horizontal() : 0.0f;
  // This is a direction, not a speed: the animator gets a length of 1 while moving, whatever
  // moveSpeed is.
  currentVelocity = t.forward();
  // At moveSpeed 2 a step adds 0.02, so 50 steps cover 1 unit. The step's duration is not a
  // factor, so a different physics rate changes the real speed.
  coveredDistance += moveSpeed * m_interpolation;
  const eng::Vec3 p = runtimePathCreator->pointAtDistance(coveredDistance, eng::EndMode::Stop);
  // The clamped sum is what gets stored, so drag beyond the edge is not saved up: with a limit of
  // 1.8, 1.5 + 0.6 stores 1.8, and a drag of -0.2 then gives 1.6 at once.
  xOffset = xRange.Clamp(xOffset + h);
  const eng::Vec3 right = t.right();
  eng::Vec3 goal = p + right * xOffset;
  // The path's own height is dropped; the character's present height is the base.
  goal.y = t.position().y + right.y * xOffset;
  if (eng::Rigidbody* body = c->Rigidbody())
    body->movePosition(goal);
  else
    t.setPosition(goal);
}

void PathMovementBehaviour::Rotation() {
  auto* c = character();
  const eng::Quat along = runtimePathCreator->rotationAtDistance(coveredDistance, eng::EndMode::Stop);
  c->transform().setRotation(along * eng::Quat::euler(pathRotationOffset));
}

}  // namespace VANTORIX::CharacterController3
