/*
 * Looks up the current scene's camera rig and forgets the last reported state.
 */
#include "drivers/sim/camera_watch.h"

namespace drivers::sim {

void CameraWatch::findRig() {
  rig_ = eng::findObjectOfType<GameDevUtils::CameraController::CameraController>(true);
  rigState_.clear();
}

}  // namespace drivers::sim
