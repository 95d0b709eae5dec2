#pragma once
// The input driver of RacePlayerControler: each frame it slides the model (unless the control is
// switched off or the model is being drawn to the centre), each physics step it runs one step
// of the controller with the forward wish V_Input.
#include "engine/engine.h"

namespace game {

class RacePlayerControler;

class ThirdPersonUserControl : public eng::Behaviour {
 public:
  ENG_COMPONENT(ThirdPersonUserControl)

  eng::Ref<RacePlayerControler> m_Character;
  eng::Ref<eng::Transform> m_Cam;
  eng::Vec3 m_CamForward{};
  eng::Vec3 m_Move{};
  bool m_Jump = false;
  float V_Input = 1;
  static inline eng::ClassWide<bool> MoveToCenter{false};
  bool getPowerFromDial = false;
  float BoostTime = 5;
  float CurrentBoostTime = 0;
  eng::Ref<eng::Transform> LR;
  float H_Offset = 0;
  bool IsControlerActive = true;

  void start() override;
  void update() override;
  void fixedUpdate() override;
};

}  // namespace game
