#pragma once
// The player's insect in the open world, under the floating joystick: past the dead zone it runs
// along its own forward axis and turns gradually towards the stick, so it moves in arcs; inside
// the dead zone it stands. "Walk" and "Idle" play on each change.
#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "engine/ui/joystick.h"

namespace game {

class InsectController : public eng::Behaviour {
 public:
  ENG_COMPONENT(InsectController)

  eng::Ref<eng::Rigidbody> insectRigidbody;
  eng::Ref<eng::Joystick> insectJoystick;
  float insectMoveSpeed = 6;
  float rotationSpeed = 6;
  float deadZone = 0.1f;
  bool isMoving = false;

  void fixedUpdate() override;
};

}  // namespace game
