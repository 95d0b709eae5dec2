#pragma once
// The staged end of a run: volumes near the end of the path that slow or stop the insect,
// centre its steering (slot 0's clamps to 0), hide the in-run bars and switch to the ending
// camera. Each reacts to every contact of the player's insect (tag "Player") and to nothing
// else; none of them changes the game state.
#include "engine/engine.h"
#include "game/interact/trigger_effector.h"

namespace VANTORIX::CharacterController3 {
class CharacterController;
}

namespace game {

using CharacterRef = eng::Ref<VANTORIX::CharacterController3::CharacterController>;

// The stopping line: the insect stands still, idle, without its body and steering.
class CompleteTrigger : public VANTORIX::InteractSyetem::TriggerEffector {
 public:
  ENG_COMPONENT(CompleteTrigger)
  static inline eng::ClassWide<eng::Ref<CompleteTrigger>> Instance;
  CharacterRef characterController;
  void awake() override;

 protected:
  void OnEffect(eng::Collider& other, VANTORIX::InteractSyetem::IEffectContainer& container) override;
};

}  // namespace game

namespace VANTORIX::InteractSyetem {

// The run-in to the staircase: straight down the middle at speed 10, the ending camera.
class EndPoint : public TriggerEffector {
 public:
  ENG_COMPONENT(EndPoint)
  static constexpr float kPathSpeed = 10;
  game::CharacterRef characterController;

 protected:
  void OnEffect(eng::Collider& other, IEffectContainer& container) override;
};

}  // namespace VANTORIX::InteractSyetem

namespace game {

// As the end point, faster (15), and the level progress bar is left as it is.
class SwitchController : public VANTORIX::InteractSyetem::TriggerEffector {
 public:
  ENG_COMPONENT(SwitchController)
  static constexpr float kPathSpeed = 15;
  CharacterRef characterController;

 protected:
  void OnEffect(eng::Collider& other, VANTORIX::InteractSyetem::IEffectContainer& container) override;
};

// The lizard's approach to its prey: centred steering and the ending camera.
class LizardAttackOnEnemy : public eng::Behaviour {
 public:
  ENG_COMPONENT(LizardAttackOnEnemy)
  CharacterRef characterController;
  void onTriggerEnter(eng::Collider& other) override;
};

// Centred steering only.
class LizardEndPoint : public eng::Behaviour {
 public:
  ENG_COMPONENT(LizardEndPoint)
  CharacterRef characterController;
  void onTriggerEnter(eng::Collider& other) override;
};

// The insect turns idle.
class ConvertState : public eng::Behaviour {
 public:
  ENG_COMPONENT(ConvertState)
  CharacterRef characterController;
  void onTriggerEnter(eng::Collider& other) override;
};

// Shows the stage's end point, moved to where the stage's placer wants it.
class ManageEndingPoint : public eng::Behaviour {
 public:
  ENG_COMPONENT(ManageEndingPoint)
  void onTriggerEnter(eng::Collider& other) override;
};

}  // namespace game
