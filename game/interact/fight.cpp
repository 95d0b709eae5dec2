/*
 * Turns the run into a fight when the player touches the end point. OnEffect finds the character,
 * spawns the creature, stops the path movement, starts the larvae and hands control from behaviour
 * slot 0 to the fight slot. A routine later hides the tutorial hints. A stored preference selects
 * which end character start shows.
 */
#include "game/interact/fight.h"

#include "engine/anim/animator.h"
#include "engine/anim/particle_effect.h"
#include "engine/path/path_mover.h"
#include "engine/physics/physics.h"
#include "engine/prefs/prefs.h"
#include "game/character/character_controller.h"
#include "game/flow/pref_keys.h"
#include "game/interact/character_contact.h"
#include "game/interact/level_event.h"

namespace VANTORIX::InteractSyetem {

using CharacterController = VANTORIX::CharacterController3::CharacterController;

namespace {

void SetActive(const eng::Ref<eng::GameObject>& go, bool on) {
  if (go) go->setActive(on);
}

}  // namespace

int Fight::UpdateEndPoint() { return eng::Prefs::getInt(game::PrefKeys::UpdateEndPoint, 0); }
void Fight::UpdateEndPoint(int value) { eng::Prefs::setInt(game::PrefKeys::UpdateEndPoint, value); }

void Fight::awake() {
  // The first live instance keeps the place; later ones leave it alone.
  if (!Instance.get()) Instance = eng::Ref<Fight>(this);
}

void Fight::start() {
  activeSceneName = eng::SceneManager::activeScene().name;
  UpdateEndPointCharacter();
}

void Fight::UpdateEndPointCharacter() {
  // Exactly one of the two characters is shown. Only a stored 1 selects the remaining one; an
  // unset preference reads as 0.
  const bool remaining = UpdateEndPoint() == 1;
  SetActive(RemainendPointCharacter, remaining);
  SetActive(endPointCharacter, !remaining);
}

void Fight::OnEffect(eng::Collider& other, IEffectContainer& container) {
  TriggerEffector::OnEffect(other, container);
  if (!ObjectOf(other).compareTag("Player")) return;
  CharacterController* c = CharacterOf(other);
  characterController = c;
  if (c == nullptr) return;
  // Only stored here: the end characters already on show stay as they are until
  // UpdateEndPointCharacter runs again.
  if (activeSceneName == game::SceneNames::InsectScene) UpdateEndPoint(1);

  if (venomPrefeb) {
    // Without a spawn point the creature appears at this object's position, unrotated.
    const eng::Vec3 at = venomInstantiatePos ? venomInstantiatePos->position() : transform().position();
    const eng::Quat turn = venomInstantiatePos ? venomInstantiatePos->rotation() : eng::Quat::identity();
    eng::GameObject* creature = eng::GameObject::instantiate(*venomPrefeb, at, turn);
    if (parent) creature->transform().setParent(parent.get(), true);
    venom = creature->getComponentInChildren<eng::Animator>(true);
  } else {
    eng::Debug::logWarning("Fight: venomPrefeb is not assigned; the fight has no creature");
  }

  if (c->canvasPlayer) c->canvasPlayer->setActive(false);
  if (c->m_Rigidbody) eng::destroy(c->m_Rigidbody.get());
  c->GenrateLarwa(kLarvae, targetLarwa);
  if (c->upGradelevelParticle) c->upGradelevelParticle->play();
  if (c->splineMove) c->splineMove->changeSpeed(0);
  if (c->progressionbar) c->progressionbar->setActive(false);

  // Slot 0 gives up control before the fight slot takes it, so the two do not steer together.
  if (!c->behaviours.empty() && c->behaviours[0]) c->behaviours[0]->CanControl(false);
  if (c->behaviours.size() > kFightSlot && c->behaviours[kFightSlot]) {
    // The target is set before control is granted, so the behaviour has its aim when it starts.
    c->behaviours[kFightSlot]->targetBoss = target;
    c->behaviours[kFightSlot]->CanControl(true);
  }
  c->currentBehaviour += 1;
  if (c->currentInsectAnimator) c->currentInsectAnimator->setTrigger("Idle");

  SetActive(c->hand, true);
  SetActive(c->tap, true);
  LevelEvents::Raise(LevelEventKind::FightStarted, transform().position(), kLarvae);
  startCoroutine(HideTutorial());
  if (venom) venom->setTrigger("Walk");
}

eng::Routine Fight::HideTutorial() {
  co_await eng::WaitForSeconds{1};
  if (venom) venom->setTrigger("Walk");
  // The hints go 1 + 6 = 7 seconds after the fight starts, if the character still exists.
  co_await eng::WaitForSeconds{6};
  if (CharacterController* c = characterController.get()) {
    SetActive(c->hand, false);
    SetActive(c->tap, false);
  }
}

}  // namespace VANTORIX::InteractSyetem
