/*
 * Starts the hop when the player hits the ramp: it requests the jump slot on the character, turns
 * the obstacle's collider off, tells the listeners of onJumpTrigger and schedules the Rotate tween
 * of the character's first child.
 */
#include "game/interact/jump_trigger.h"

#include "engine/physics/physics.h"
#include "engine/tween/designed_tween.h"
#include "game/character/character_controller.h"
#include "game/interact/character_contact.h"
#include "game/interact/level_event.h"
#include "game/util/function_timer.h"

namespace VANTORIX::InteractSyetem {

using CharacterController = VANTORIX::CharacterController3::CharacterController;

void JumpTrigger::onDestroy() { onJumpTrigger.clear(); }

void JumpTrigger::OnEffect(eng::Collider& other, IEffectContainer& container) {
  triggered = true;
  CollideEffector::OnEffect(other, container);
  if (!ObjectOf(other).compareTag("Player")) return;
  CharacterController* c = CharacterOf(other);
  characterController = c;
  if (c == nullptr) return;
  // Requested before onJumpTrigger is invoked, so the listeners run after the slot change.
  c->RunAdditiveBehaviour(kJumpSlot);
  if (hurdlCollider) hurdlCollider->setEnabled(false);
  LevelEvents::Raise(LevelEventKind::Jump, transform().position());
  onJumpTrigger.invoke();
  // Fires 0.4 seconds later, when the character may be gone; hence the captured reference and its
  // test.
  MergeSystem::FunctionTimer::Create(
      [self = eng::Ref<CharacterController>(c)] {
        if (!self) return;
        if (eng::Transform* first = self->transform().getChild(0)) eng::tween::restartById(first->gameObject(), "Rotate");
      },
      kRotateAfterSeconds);
}

}  // namespace VANTORIX::InteractSyetem
