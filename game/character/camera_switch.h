#pragma once
// Switches the camera rig to an override state while it is enabled (with autoActive), and back
// to the rig's default when it is disabled. Without a rig it does nothing.
#include "engine/engine.h"
#include "game/character/camera_controller.h"

namespace GameDevUtils::CameraController {

class CameraSwitch final : public eng::Component {
 public:
  ENG_COMPONENT(CameraSwitch)

  bool autoActive = false;
  eng::Ref<eng::Transform> target;  // empty: the rig keeps its target
  CameraStatePtr cameraState;

  // The rig follows `target` in `cameraState`.
  void Active();

  void onEnable() override;
  void onDisable() override;
};

}  // namespace GameDevUtils::CameraController
