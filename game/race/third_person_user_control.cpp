#include "game/race/third_person_user_control.h"

#include "engine/camera/camera.h"
#include "engine/input/input.h"
#include "game/race/race_player_controler.h"

namespace game {

void ThirdPersonUserControl::start() {
  IsControlerActive = true;
  MoveToCenter = false;
  if (auto* cam = eng::Camera::main()) {
    m_Cam = eng::Ref<eng::Transform>(cam->transform());
  } else {
    eng::Debug::logWarning(
        "Warning: no main camera found. Third person character needs a Camera tagged \"MainCamera\", for "
        "camera-relative controls.");
  }
  m_Character = getComponent<RacePlayerControler>();
}

void ThirdPersonUserControl::update() {
  auto* character = m_Character.get();
  if (character && IsControlerActive && !*MoveToCenter) character->ChildMovement();
}

void ThirdPersonUserControl::fixedUpdate() {
  const float h = eng::Input::getAxis("Horizontal");
  if (auto* cam = m_Cam.get()) {
    eng::Vec3 f = cam->forward();
    f.y = 0;
    m_CamForward = f.magnitude() < 0.00001f ? eng::Vec3::zero() : f.normalized();
    m_Move = eng::Vec3{0, 0, V_Input};
  } else {
    m_Move = eng::Vec3::forward() * V_Input + eng::Vec3::right() * h;
  }
  if (auto* character = m_Character.get()) character->Move(m_Move, false, false);
  m_Jump = false;
}

}  // namespace game
