#pragma once
// Hands the camera rig's animator triggers to the rig: when one of `triggers` is set on
// `animator` (the level-end triggers set "End"), the rig's current state (not an override) gets the condition of
// its transitions to the state of that name. The animator's trigger stays set for whoever else
// reads it; each setting is handed on once.
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/engine.h"
#include "game/character/camera_controller.h"

namespace GameDevUtils::CameraController {

class CameraStateTrigger final : public eng::Behaviour {
 public:
  ENG_COMPONENT(CameraStateTrigger)

  eng::Ref<eng::Animator> animator;
  eng::Ref<CameraController> rig;
  std::vector<std::string> triggers;

  void update() override;

 private:
  std::vector<bool> seen_;  // by trigger: set when last looked
};

}  // namespace GameDevUtils::CameraController
