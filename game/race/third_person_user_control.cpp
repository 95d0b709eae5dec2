/*
 * Drives one racer on two clocks. The per-frame update slides the model and places the ground
 * marker, and the physics step sends the run wish to the controller. Both rely on start having
 * found the controller on the same object, and do without it when there is none.
 */
#include "game/race/third_person_user_control.h"

#include "engine/camera/camera.h"
#include "engine/input/input.h"

namespace game {

namespace {
// Opposite keys held together cancel out, so the result is -1, 0 or 1.
float KeyboardHorizontal() {
  float h = 0;
  if (eng::Input::key(eng::Key::RightArrow) || eng::Input::key(eng::Key::D)) h += 1;
  if (eng::Input::key(eng::Key::LeftArrow) || eng::Input::key(eng::Key::A)) h -= 1;
  return h;
}
}  // namespace

void ThirdPersonUserControl::start() {
  IsControlerActive = true;
  // The flag is shared by the class, so one instance starting ends the suspension for all of them.
  MoveToCenter = false;
  if (eng::Camera* cam = eng::Camera::main()) {
    m_Cam = eng::Ref<eng::Transform>(&cam->transform());
  } else {
    eng::Debug::logWarning(
        "Warning: no main camera found. Third person character needs a Camera tagged \"MainCamera\", for "
        "camera-relative controls.");
  }
  m_Character = getComponent<RacePlayerControler>();
}

void ThirdPersonUserControl::update() {
  RacePlayerControler* character = m_Character.get();
  if (character && IsControlerActive && !MoveToCenter) character->ChildMovement();
  RayCaster* probe = LR_raycaster.get();
  if (!probe) return;
  probe->CastRay();
  // On a miss the marker stays where the last hit put it.
  if (eng::Transform* marker = LR.get(); marker && probe->IsHitting)
    marker->setPosition(probe->Hitpoint + eng::Vec3::up() * H_Offset);
}

void ThirdPersonUserControl::fixedUpdate() {
  const float h = KeyboardHorizontal();
  if (eng::Transform* cam = m_Cam.get()) {
    eng::Vec3 f = cam->forward();
    f.y = 0;
    // A camera looking straight down has no length left once y is dropped, and such a vector
    // cannot be normalised.
    m_CamForward = f.magnitude() < 0.00001f ? eng::Vec3{} : f.normalized();
    m_Move = eng::Vec3{0, 0, V_Input};
  } else {
    m_Move = eng::Vec3::forward() * V_Input + eng::Vec3::right() * h;
  }
  if (RacePlayerControler* character = m_Character.get()) character->Move(m_Move, false, false);
  m_Jump = false;
}

}  // namespace game
