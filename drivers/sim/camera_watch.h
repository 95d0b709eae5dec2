#pragma once
// What the transcript says of the camera: a line whenever the camera rig's state in force or
// the virtual camera the view shows changes.
#include <string>

#include "engine/camera/virtual_camera.h"
#include "engine/engine.h"
#include "game/character/camera_controller.h"

namespace drivers::sim {

class CameraWatch {
 public:
  // A new scene: its rig, if it has one (the last rig's state is forgotten).
  void findRig();
  // Calls `say` with a line for each change since the last look.
  template <class Say>
  void look(Say&& say) {
    if (auto* rig = rig_.get()) {
      const std::string& s = rig->stateInForceName();
      if (s != rigState_) {
        say("camera rig: " + (rigState_.empty() ? std::string("-") : rigState_) + " -> " + (s.empty() ? "-" : s));
        rigState_ = s;
      }
    }
    eng::VirtualCamera* v = eng::VirtualCamera::highestPriority();
    if (v == view_.get() && viewSeen_) return;
    // A scene load takes the last view with it: that is no change of view of its own.
    const bool gone = viewSeen_ && !view_;
    if (!gone || v) {
      const eng::VirtualCamera* was = view_.get();
      say("camera view: " + (was ? was->gameObject().name() : std::string("-")) + " -> " +
          (v ? v->gameObject().name() : std::string("-")));
    }
    view_ = v;
    viewSeen_ = true;
  }

 private:
  eng::Ref<GameDevUtils::CameraController::CameraController> rig_;
  std::string rigState_;
  eng::Ref<eng::VirtualCamera> view_;
  bool viewSeen_ = false;
};

}  // namespace drivers::sim
