#pragma once
// Hurdles on the path. The plain hurdle and the spike row cost a quarter of the evolution bar,
// once each; the spike also gives a short pulse and switches its collider off. The deadly hurdle
// (Chitterfall::Hurdle) fails the level at the first contact of the player and plays the
// insect's death; every later contact only keeps the insect without physics.
#include "engine/engine.h"
#include "game/flow/level_type.h"
#include "game/interact/trigger_effector.h"

namespace VANTORIX::CharacterController3 {
class CharacterController;
}

namespace VANTORIX::InteractSyetem {

class Hurdle final : public TriggerEffector {
 public:
  ENG_COMPONENT(Hurdle)
  game::LevelType level = game::LevelType::Level1;  // passed with the bar change
  eng::Ref<VANTORIX::CharacterController3::CharacterController> characterController;

 protected:
  void OnEffect(eng::Collider& other, IEffectContainer& container) override;
};

class SpikeHurdle final : public TriggerEffector {
 public:
  ENG_COMPONENT(SpikeHurdle)
  game::LevelType level = game::LevelType::Level1;
  eng::Ref<VANTORIX::CharacterController3::CharacterController> characterController;

 protected:
  void OnEffect(eng::Collider& other, IEffectContainer& container) override;

 private:
  void GroundAction();
};

}  // namespace VANTORIX::InteractSyetem

namespace Chitterfall {

class Hurdle final : public VANTORIX::InteractSyetem::TriggerEffector {
 public:
  ENG_COMPONENT(Hurdle)
  static constexpr double kShakeSeconds = 0.2;
  static constexpr double kTurnSeconds = 0.35;
  static constexpr double kShrinkSeconds = 0.4;

  eng::Ref<VANTORIX::CharacterController3::CharacterController> characterController;
  bool isDestroy = false;  // the fail has been requested

 protected:
  void OnEffect(eng::Collider& other, VANTORIX::InteractSyetem::IEffectContainer& container) override;

 private:
  void DeathOf(VANTORIX::CharacterController3::CharacterController& c);
};

}  // namespace Chitterfall
