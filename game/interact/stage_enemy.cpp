/*
 * Starts a run on each Player entry by turning the enemy, replacing its tween and switching the
 * animator from idle to walk. A missing animator costs only the animation; the run still happens.
 */
#include "game/interact/stage_enemy.h"

#include "engine/anim/animator.h"
#include "engine/physics/physics.h"
#include "game/interact/level_event.h"

namespace game {

void StageEnemyAttack::start() {
  if (eng::Animator* a = enemyAnimator.get()) a->setBool("Idle", true);
}

void StageEnemyAttack::onTriggerEnter(eng::Collider& other) {
  if (!other.gameObject().compareTag("Player")) return;
  eng::GameObject* enemy = stageEnemy.get();
  if (enemy == nullptr) {
    eng::Debug::logWarning("StageEnemyAttack: no stage enemy");
    return;
  }
  const eng::Vec3 target = other.gameObject().transform().position();
  eng::Transform& t = enemy->transform();
  t.lookAt(target);
  // A new entry replaces the run under way, from where the enemy stands now.
  eng::tween::killAll(t.id());
  eng::tween::move(t, target, movingSpeed);
  if (eng::Animator* a = enemyAnimator.get()) {
    a->setTrigger("Walk");
    a->setBool("Idle", false);
  }
  // Counted only once the move has started, so an entry without an enemy leaves runs() unchanged.
  ++runs_;
  VANTORIX::InteractSyetem::LevelEvents::Raise(VANTORIX::InteractSyetem::LevelEventKind::EnemyRun, t.position());
}

void StageEnemyJumpAttack::OnJump() {
  invokeRealtime("Jump", kJumpDelay, [this] {
    // The animator is looked up when the delay ends, so one that is gone by then is skipped.
    if (eng::Animator* a = enemyAnimator.get()) a->setTrigger("Jump");
  });
}

}  // namespace game
