#pragma once
// Objects that keep facing something each frame: CanvasLookAtCamera the main camera (world-space
// labels), LookToTarget the player's current insect model.
#include "engine/engine.h"

namespace game {

class CanvasLookAtCamera : public eng::Behaviour {
 public:
  ENG_COMPONENT(CanvasLookAtCamera)
  void update() override;
};

class LookToTarget : public eng::Behaviour {
 public:
  ENG_COMPONENT(LookToTarget)
  void update() override;
};

}  // namespace game
