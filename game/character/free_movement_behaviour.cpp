/*
 * Moves the character with the joystick in two beats: the frame update samples the pointer into
 * the stick, and the physics step reads the stick's direction, sets the body's velocity and then
 * turns the character. currentVelocity links movement to animation, since the walk parameter is
 * derived from it at the end of each step. Preparation switches control off, and without control
 * the velocity is zeroed for the animator only.
 */
#include "game/character/free_movement_behaviour.h"

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/physics/physics.h"
#include "game/character/animator_ids.h"

namespace VANTORIX::CharacterController3 {

void FreeMovementBehaviour::Init() {
  CanControl(false);
  joyStickInput = std::make_unique<JoyStickInput>(120.0f, /*isStatic=*/false, /*isResetDirection=*/true);
}

void FreeMovementBehaviour::DoUpdate() {
  if (joyStickInput) joyStickInput->Calculate();
}

void FreeMovementBehaviour::DoPhysicsStep() {
  auto* c = character();
  if (c == nullptr) return;
  if (CanControl() && joyStickInput) {
    Movement();
    Rotation();
  } else {
    currentVelocity = {};
  }
  if (eng::Animator* a = c->Animator()) {
    // Walking shows on the ground plane only: a fall with the stick released is no walk.
    const bool walking = currentVelocity.x != 0 || currentVelocity.z != 0;
    a->setFloat(AnimatorIDs::kValue, walking ? 1.0f : 0.0f);
    a->speed = animatorSpeedFactor;
  }
}

void FreeMovementBehaviour::Movement() {
  auto* c = character();
  eng::Rigidbody* body = c->Rigidbody();
  const eng::Vec2 stick = joyStickInput->JoystickDirection();
  // Push strength does not scale the speed: a stick at 0.1 and one at 1 both give full
  // forwardSpeed, along the facing held before this step's turn.
  eng::Vec3 planned = stick.magnitude() > 0 ? c->transform().forward() * forwardSpeed : eng::Vec3{};
  // Gravity keeps acting: the body's own vertical velocity stays.
  planned.y = body ? body->velocity.y : 0.0f;
  currentVelocity = planned;
  if (body) body->velocity = planned;
}

void FreeMovementBehaviour::Rotation() {
  const eng::Vec2 stick = joyStickInput->JoystickDirection();
  // A released stick has no direction; going on would turn the character towards 0 degrees instead
  // of keeping its facing.
  if (stick.magnitude() == 0) return;
  // x goes first so that angles run from stick up: (1, 0) gives atan2(1, 0), which is 90 degrees.
  currentRotation = std::atan2(stick.x, stick.y) * eng::kRad2Deg;
  eng::Transform& t = character()->transform();
  const eng::Quat goal = eng::Quat::angleAxis(currentRotation, eng::Vec3::up());
  t.setRotation(eng::Quat::slerp(t.rotation(), goal, rotationSpeed * eng::Time::deltaTime()));
}

}  // namespace VANTORIX::CharacterController3
