#pragma once
// A speed boost on a runner level, paid by a rewarded video: for 2 seconds the insect runs 5
// faster and the level's hurdles let it through. Every touch asks again; boosts earned close
// together add up and each one unwinds by its own relative step (-5, colliders on).
#include <vector>

#include "engine/anim/particle_effect.h"
#include "engine/engine.h"

namespace eng {
class Collider;
}

namespace VANTORIX::CharacterController3 {

class CharacterController;

// The hurdles of the level a booster makes passable (edited with the booster).
struct HurdleObjects {
  std::vector<eng::Ref<eng::GameObject>> levelhurdelObjects;
};

class PlayerSpeedBooster : public eng::Behaviour {
 public:
  ENG_COMPONENT(PlayerSpeedBooster)

  static constexpr float kBoost = 5;
  static constexpr double kBoostSeconds = 2;
  static constexpr double kParticleSeconds = 2.1;

  eng::Ref<CharacterController> upgradeCharacterSpeed;  // found at start
  HurdleObjects hurdleObjects;
  eng::Ref<eng::ParticleEffect> particle;  // the boost effect of the last reward

  // The reward callback.
  void TriggerUpgradeCharacterSpeed();
  void DestroyBoostParticle();

  void start() override;
  void onTriggerEnter(eng::Collider& other) override;

 private:
  eng::Routine ResetSpeed(std::vector<eng::Ref<eng::Collider>> disabled);
  // Adds `delta` to the runtime path speed and hands it to the path mover; the new speed.
  float ChangeSpeed(float delta);
};

}  // namespace VANTORIX::CharacterController3
