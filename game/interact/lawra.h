#pragma once
// One larva of the fight ring spawned around the character. It crawls towards `target` once
// the character announces the fight (onFight), closing a fixed share of the remaining distance
// every physics step.
#include "engine/engine.h"

namespace VANTORIX::InteractSyetem {

class Lawra : public eng::Behaviour {
 public:
  ENG_COMPONENT(Lawra)

  // Share of the remaining distance per second of physics time.
  static constexpr float kApproachRate = 0.2f;

  bool canMove = false;   // set by the spawner once grown in; not read by the larva itself
  bool canfight = false;  // crawling, and can be caught
  eng::Ref<eng::Transform> target;

  void StartFight(bool fight) { canfight = fight; }

  void awake() override;
  void start() override;
  void fixedUpdate() override;

 private:
  void ChangeBehaviour();
};

}  // namespace VANTORIX::InteractSyetem
