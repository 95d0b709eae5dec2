/*
 * Turns the joystick reading into velocity, rotation and animation triggers for one rigidbody,
 * once per physics step. The isMoving flag remembers the last state, so a trigger fires on a
 * change and not on every step. A pointer press also hides the home panel, and this comes before
 * the stick and body are checked, so it works without them.
 */
#include "game/openworld/insect_controller.h"

#include "engine/anim/animator.h"
#include "engine/input/input.h"
#include "game/character/character_controller.h"
#include "game/flow/reference_manager.h"
#include "game/flow/ui_manager.h"

namespace game {

namespace {
void trigger(const char* name) {
  ReferenceManager* hub = ReferenceManager::Instance();
  auto* c = hub ? hub->characterController.get() : nullptr;
  if (eng::Animator* a = c ? c->currentInsectAnimator.get() : nullptr) a->setTrigger(name);
}
}  // namespace

void InsectController::fixedUpdate() {
  if (eng::Input::pointerDown()) {
    ReferenceManager* hub = ReferenceManager::Instance();
    if (UIManager* ui = hub ? hub->uIManager.get() : nullptr)
      if (eng::GameObject* panel = ui->homeOpenWorldPanel.get()) panel->setActive(false);
  }
  eng::Joystick* stick = insectJoystick.get();
  eng::Rigidbody* body = insectRigidbody.get();
  if (!stick || !body) return;
  const float x = stick->horizontal();
  const float y = stick->vertical();
  const float m = eng::Vec2{x, y}.magnitude();
  eng::Transform& t = body->transform();
  if (m > deadZone) {
    if (!isMoving) {
      isMoving = true;
      trigger("Walk");
    }
    const eng::Vec3 f = t.forward().normalized() * insectMoveSpeed;
    // Only x and z are replaced: the vertical velocity is carried over, so a fall goes on while
    // the insect runs.
    body->velocity = eng::Vec3{f.x, body->velocity.y, f.z};
    const eng::Quat aim = eng::Quat::lookRotation(eng::Vec3{x, 0, y}.normalized(), eng::Vec3::up());
    // With rotationSpeed 6 and a 0.02 s step the factor is 0.12 of the remaining turn; the cap
    // keeps it from passing 1.
    t.setRotation(eng::Quat::slerp(t.rotation(), aim, std::min(1.0f, rotationSpeed * eng::Time::fixedDeltaTime())));
  } else {
    if (isMoving) {
      isMoving = false;
      trigger("Idle");
    }
    body->velocity = eng::Vec3::zero();
  }
}

}  // namespace game
