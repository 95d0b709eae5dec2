#pragma once
// The input driver of RacePlayerControler: each frame it lets the controller slide its model
// from the "Horizontal" axis (unless sliding is suspended), and each physics step it hands the
// controller its run wish: straight ahead by V_Input when there is a main camera, else world
// axes with the keyboard's left/right added.
#include "engine/engine.h"
#include "game/race/race_player_controler.h"
#include "game/race/ray_caster.h"

namespace game {

class ThirdPersonUserControl final : public eng::Behaviour {
 public:
  ENG_COMPONENT(ThirdPersonUserControl)

  // While set, no racer slides sideways.
  static inline eng::ClassWide<bool> MoveToCenter{false};

  eng::Ref<RacePlayerControler> m_Character;
  eng::Ref<eng::Transform> m_Cam;
  eng::Vec3 m_CamForward{};
  eng::Vec3 m_Move{};
  bool m_Jump = false;
  float V_Input = 1;
  bool getPowerFromDial = false;  // kept
  float BoostTime = 5;            // kept
  float CurrentBoostTime = 0;     // kept
  eng::Ref<RayCaster> LR_raycaster;
  eng::Ref<eng::Transform> LR;
  float H_Offset = 0.05f;
  bool IsControlerActive = true;

  void start() override;
  void update() override;
  void fixedUpdate() override;
};

}  // namespace game
