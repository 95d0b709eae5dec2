/*
 * Drives the rig only through its class-wide callbacks, each tested first because it is empty
 * while no rig has published it.
 */
#include "game/character/camera_switch.h"

namespace GameDevUtils::CameraController {

void CameraSwitch::Active() {
  if (const auto& any = CameraController::anyCamera.get()) any(cameraState, target);
}

void CameraSwitch::onEnable() {
  if (autoActive) Active();
}

// The reset does not look at autoActive, so an override started by calling Active() directly ends
// here too.
void CameraSwitch::onDisable() {
  if (const auto& reset = CameraController::resetToDefaultCamera.get()) reset();
}

}  // namespace GameDevUtils::CameraController
