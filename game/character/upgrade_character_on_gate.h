#pragma once
// An upgrade gate on a runner level: the first touch by the player's insect asks for a
// rewarded video, whose reward raises the evolution level by one. The gate reacts once.
#include "engine/engine.h"
#include "game/interact/trigger_effector.h"

namespace VANTORIX::CharacterController3 {

class CharacterController;

class UpgradeCharacterOnGate : public VANTORIX::InteractSyetem::TriggerEffector {
 public:
  ENG_COMPONENT(UpgradeCharacterOnGate)

  eng::Ref<CharacterController> upgradeCharacterOnGate;  // found at start
  eng::Ref<eng::GameObject> gate_Panel;                  // the gate's offer sign

  // The reward callback.
  void TriggerUpgradeCharacterOnGate();

  void start() override;

 protected:
  void OnEffect(eng::Collider& other, VANTORIX::InteractSyetem::IEffectContainer& container) override;
};

}  // namespace VANTORIX::CharacterController3
