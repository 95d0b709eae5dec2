#pragma once
// The open-world area's own start: the character's current model is shown again when the area
// first runs (a level end may have hidden it).
#include "engine/engine.h"

namespace VANTORIX::CharacterController3 {
class CharacterController;
}

namespace game {

class OpenWorld : public eng::Behaviour {
 public:
  ENG_COMPONENT(OpenWorld)
  eng::Ref<VANTORIX::CharacterController3::CharacterController> characterController;

  void OpenWorldScene();
  void start() override { OpenWorldScene(); }
};

}  // namespace game
