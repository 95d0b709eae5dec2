#pragma once
// One larva of the fight ring spawned around the character. It crawls towards `target` once
// the character announces the fight (onFight), closing a fixed share of the remaining distance
// every physics step. A limb (a collider tagged "Legs") catches crawling larvae one at a time;
// the catch that makes the count complete catches the player's insect too and ends the level.
#include "engine/engine.h"

namespace eng {
class ParticleEffect;
}

namespace VANTORIX::InteractSyetem {

class Lawra : public eng::Behaviour {
 public:
  ENG_COMPONENT(Lawra)

  // Share of the remaining distance per second of physics time.
  static constexpr float kApproachRate = 0.2f;
  static constexpr float kCaughtScale = 0.06f;
  static constexpr double kShrinkSeconds = 0.5;
  static constexpr double kCompleteAfterSeconds = 0.5;
  static constexpr int kWinUpgradeFactor = 5;

  bool canMove = false;   // set by the spawner once grown in; not read by the larva itself
  bool canfight = false;  // crawling, and can be caught
  eng::Ref<eng::Transform> target;
  eng::Ref<eng::GameObject> antData;  // the visible body, hidden once eaten
  eng::Ref<eng::ParticleEffect> Death;

  void StartFight(bool fight) { canfight = fight; }

  void awake() override;
  void start() override;
  void fixedUpdate() override;
  void onTriggerEnter(eng::Collider& other) override;

 private:
  void ChangeBehaviour();
  void EatEffect(eng::Collider& limb);
  void PlayerEatEffect(eng::Collider& limb);
  // Parents `t` to the limb and switches the limb off while `t` shrinks into it; then hides
  // the larva's body (or the insect), switches the limb back on and plays Death.
  void Swallow(eng::Transform& t, eng::Collider& limb, bool hideInsect);
  eng::Routine delay();
};

}  // namespace VANTORIX::InteractSyetem
