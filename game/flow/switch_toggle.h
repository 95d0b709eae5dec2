#pragma once
// The settings switches as placed in the scene: on start they take their handle positions,
// listen to their toggles and apply the saved settings.
#include "game/flow/toggle_controller.h"

namespace game {

class SwitchToggle : public ToggleController {
 public:
  ENG_COMPONENT(SwitchToggle)

  void Init_Toggles();
  void VibrationState();
  void SFX_State();

  void start() override { Init_Toggles(); }
};

}  // namespace game
