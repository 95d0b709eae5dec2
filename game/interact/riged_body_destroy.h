#pragma once
// A volume near the end of the path that hides the level label floating over the insect.
// It reacts to every contact of the player and destroys nothing, whatever its name says.
#include "engine/engine.h"
#include "game/interact/trigger_effector.h"

namespace VANTORIX::CharacterController3 {
class CharacterController;
}

namespace game {

class RigedBodyDestroy : public VANTORIX::InteractSyetem::TriggerEffector {
 public:
  ENG_COMPONENT(RigedBodyDestroy)
  eng::Ref<VANTORIX::CharacterController3::CharacterController> characterController;

 protected:
  void OnEffect(eng::Collider& other, VANTORIX::InteractSyetem::IEffectContainer& container) override;
};

}  // namespace game
