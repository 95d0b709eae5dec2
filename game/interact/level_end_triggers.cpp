/*
 * Stages the end of a run through volumes that act on the character behind a collider tagged
 * Player. The small helpers skip parts that are not set, so a character without a camera animator
 * or a bar still gets the other effects. The effectors overwrite characterController with null on
 * a foreign contact, while the plain behaviours keep the last player they met. ManageEndingPoint
 * works on the stage instead: it shows the end point and places it.
 */
#include "game/interact/level_end_triggers.h"

#include "engine/anim/animator.h"
#include "engine/path/path_mover.h"
#include "engine/physics/physics.h"
#include "engine/ui/image.h"
#include "game/character/character_controller.h"
#include "game/flow/level_manager.h"
#include "game/flow/progress_bar.h"
#include "game/flow/reference_manager.h"
#include "game/interact/character_contact.h"
#include "game/interact/level_objects_placer.h"

namespace game {
namespace {

using VANTORIX::CharacterController3::CharacterController;
using VANTORIX::InteractSyetem::CharacterOf;

// The player's character behind `other`, or null when the toucher is not the player.
CharacterController* PlayerOf(eng::Collider& other) {
  if (!other.gameObject().compareTag("Player")) return nullptr;
  return CharacterOf(other);
}

// With both clamps at 0 the steering range shrinks to a single value. An empty list or an unset
// slot 0 is left alone.
void CentreSteering(CharacterController& c) {
  if (c.behaviours.empty() || !c.behaviours[0]) return;
  c.behaviours[0]->clampValueMax = 0;
  c.behaviours[0]->clampValueMin = 0;
}

void SetPathSpeed(CharacterController& c, float speed) {
  if (c.splineMove) c.splineMove->changeSpeed(speed);
}

void Hide(const eng::Ref<eng::GameObject>& go) {
  if (go) go->setActive(false);
}

void EndingCamera(CharacterController& c) {
  if (c.cameraAnimator) c.cameraAnimator->setTrigger("End");
}

// The run-in shared by the end point and the switch.
void RunIn(CharacterController& c, float speed) {
  CentreSteering(c);
  SetPathSpeed(c, speed);
  Hide(c.progressionbar);
}

}  // namespace

void CompleteTrigger::awake() {
  // The first trigger to wake takes the class-wide place; another one takes it only if the
  // reference is empty by then.
  if (!Instance.get()) Instance = eng::Ref<CompleteTrigger>(this);
}

void CompleteTrigger::OnEffect(eng::Collider& other, VANTORIX::InteractSyetem::IEffectContainer& container) {
  TriggerEffector::OnEffect(other, container);
  CharacterController* c = PlayerOf(other);
  characterController = c;
  if (c == nullptr) return;
  Hide(c->canvasPlayer);
  if (c->m_Rigidbody) eng::destroy(c->m_Rigidbody.get());
  SetPathSpeed(*c, 0);
  Hide(c->progressionbar);
  // Steering is taken away here through CanControl, not by the clamps that the run-in volumes set
  // to 0.
  if (!c->behaviours.empty() && c->behaviours[0]) c->behaviours[0]->CanControl(false);
  if (c->currentInsectAnimator) c->currentInsectAnimator->setTrigger("Idle");
}

void SwitchController::OnEffect(eng::Collider& other, VANTORIX::InteractSyetem::IEffectContainer& container) {
  TriggerEffector::OnEffect(other, container);
  CharacterController* c = PlayerOf(other);
  characterController = c;
  if (c == nullptr) return;
  RunIn(*c, kPathSpeed);
  EndingCamera(*c);
}

void LizardAttackOnEnemy::onTriggerEnter(eng::Collider& other) {
  CharacterController* c = PlayerOf(other);
  if (c == nullptr) return;
  characterController = c;
  eng::Debug::log("CameraChange");
  CentreSteering(*c);
  EndingCamera(*c);
}

void LizardEndPoint::onTriggerEnter(eng::Collider& other) {
  CharacterController* c = PlayerOf(other);
  if (c == nullptr) return;
  characterController = c;
  CentreSteering(*c);
}

void ConvertState::onTriggerEnter(eng::Collider& other) {
  CharacterController* c = PlayerOf(other);
  if (c == nullptr) return;
  characterController = c;
  eng::Debug::log("CameraChange_000");
  if (c->currentInsectAnimator) c->currentInsectAnimator->setTrigger("Idle");
}

void ManageEndingPoint::onTriggerEnter(eng::Collider& other) {
  if (!other.gameObject().compareTag("Player")) return;
  ReferenceManager* hub = ReferenceManager::Instance();
  LevelManager* levels = hub ? hub->levelManager.get() : nullptr;
  if (levels == nullptr || !levels->endPoint) return;
  // Shown before the placer is looked up, so a stage without a loaded level, a placer or an
  // attached target still gets its end point, at the position it already has.
  levels->endPoint->gameObject().setActive(true);
  if (!levels->loadlevel) return;
  auto* placer = levels->loadlevel->getComponent<LevelObjectsPlacer>();
  if (placer && placer->endPointAttachedTarget) levels->endPoint->setPosition(placer->endPointAttachedTarget->position());
}

}  // namespace game

namespace VANTORIX::InteractSyetem {

// Does the run-in of SwitchController with its own speed, and also hides levelFiller and empties
// the fill of the progress bar.
void EndPoint::OnEffect(eng::Collider& other, IEffectContainer& container) {
  TriggerEffector::OnEffect(other, container);
  auto* ch = other.gameObject().compareTag("Player") ? CharacterOf(other) : nullptr;
  characterController = ch;
  if (ch == nullptr) return;
  if (!ch->behaviours.empty() && ch->behaviours[0]) {
    ch->behaviours[0]->clampValueMax = 0;
    ch->behaviours[0]->clampValueMin = 0;
  }
  if (ch->splineMove) ch->splineMove->changeSpeed(kPathSpeed);
  if (ch->progressionbar) ch->progressionbar->setActive(false);
  if (ch->levelFiller) ch->levelFiller->setActive(false);
  // The first get() opens the class-wide holder, the second the reference inside it. The bar is
  // tested apart from levelFiller, so either can be missing without affecting the other.
  if (game::Progress_Bar* bar = game::Progress_Bar::Instance.get().get(); bar && bar->uiFillImage)
    bar->uiFillImage->setFillAmount(0);
  if (ch->cameraAnimator) ch->cameraAnimator->setTrigger("End");
}

}  // namespace VANTORIX::InteractSyetem
