#pragma once
// A stage enemy that waits idle and runs at the insect when it comes into the enemy's trigger
// volume: it turns to the insect and runs, over `movingSpeed` seconds, to where the insect was at
// that moment. Every entry starts the run again from where the enemy stands. What touching the
// enemy does to the insect is up to the effectors on the enemy's object. The jumping kind also
// leaps on an animation event (OnJump), half a second of real time after it.
#include "engine/engine.h"

namespace eng {
class Animator;
}

namespace game {

class StageEnemyAttack : public eng::Behaviour {
 public:
  ENG_COMPONENT(StageEnemyAttack)

  eng::Ref<eng::GameObject> stageEnemy;
  eng::Ref<eng::Animator> enemyAnimator;
  float movingSpeed = 1;  // the run's duration in seconds

  void start() override;
  void onTriggerEnter(eng::Collider& other) override;
  // Runs begun so far (for the drivers and tests).
  [[nodiscard]] int runs() const { return runs_; }

 private:
  int runs_ = 0;
};

class StageEnemyJumpAttack : public StageEnemyAttack {
 public:
  ENG_COMPONENT(StageEnemyJumpAttack)
  static constexpr double kJumpDelay = 0.5;

  void OnJump();
};

}  // namespace game
