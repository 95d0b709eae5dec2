// The character's life cycle, its effect and damage forwarding, the behaviours and the game-state
// reactions. The other concerns have files of their own: character_evolution.cpp (level, model and
// bar), character_encounter.cpp (the larva ring), character_revive.cpp and character_open_world.cpp.
#include "game/character/character_controller.h"
#include "game/character/character_controller_detail.h"

#include <cstdio>
#include <cmath>
#include <string>

#include "engine/anim/animator.h"
#include "engine/anim/particle_effect.h"
#include "engine/camera/virtual_camera.h"
#include "engine/path/path_mover.h"
#include "engine/physics/physics.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/joystick.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"
#include "game/ads/mediation_manager.h"
#include "game/economy/galary_manager.h"
#include "game/flow/game_controller.h"
#include "game/flow/player_pref_manager.h"
#include "game/flow/pref_keys.h"
#include "game/flow/reference_manager.h"
#include "game/flow/sound_manager.h"
#include "game/flow/ui_manager.h"
#include "game/interact/effect_container.h"
#include "game/interact/lawra.h"
#include "game/interact/special_item.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/util/function_timer.h"

namespace VANTORIX::CharacterController3 {

using namespace detail;

// --- IDamageable / IEffectContainer ----------------------------------------------------------

void CharacterController::Damage(float damageAmount, eng::Vec3 hitPoint) {
  healthSystem.TakeDamage(damageAmount, hitPoint);
}

void CharacterController::DestroyObject() { healthSystem.Death(); }

bool CharacterController::AddEffect(const std::string& effectId,
                                    std::shared_ptr<VANTORIX::InteractSyetem::IEffect> effect) {
  // Without a container the effect is refused with false, whereas both EmitEffect() forms simply
  // do nothing.
  return effectContainer && effectContainer->AddEffect(effectId, std::move(effect));
}

void CharacterController::EmitEffect(const VANTORIX::InteractSyetem::IEffector& effect) {
  if (effectContainer) effectContainer->EmitEffect(effect);
}

void CharacterController::EmitEffect(const std::string& effectId) {
  if (effectContainer) effectContainer->EmitEffect(effectId);
}

// --- creation and first enable ---------------------------------------------------------------

void CharacterController::awake() {
  eng::Debug::setEnabled(false);
  // Binding has to come before start(): it subscribes the behaviours to the character's
  // first-enable event, which GameDevBehaviour::start() raises. Bound later, they would miss their
  // preparation.
  InitializeAllBehaviors();
  SetActive(cameraAnimatorObject, false);
  effectContainer = std::make_shared<VANTORIX::InteractSyetem::EffectContainer>();

  GameController::onGameplay.subscribe(this, &CharacterController::GameStart);
  GameController::onLevelFail.subscribe(this, &CharacterController::GameStop);
  GameController::onCompleteOpenWorldLevel.subscribe(this, &CharacterController::GameStop);
  GameController::OnRevive.subscribe(this, &CharacterController::GameStop);
  GameController::onLevelComplete.subscribe(this, &CharacterController::GameStop);
  if (auto* hub = game::ReferenceManager::Instance(); hub && hub->tutorialManager) {
    hub->tutorialManager->SubscribeOnTutorial(this, [this](bool canStop) { GamepauseOnTutorial(canStop); });
  }

  if (isTesting) {
    // A test run takes its level straight from the field, neither reading nor writing the saved
    // count and without the range check below.
    currentLevelCount = testLevelCount;
  } else {
    const std::string key = game::PrefKeys::LevelOfChara(game::PlayerPrefManager::GetSceneName());
    // A missing or zero entry is seeded with the editor's count, so the read below finds it. With
    // no entry and a count of 1, 1 is stored and read back; a stored 40 is read as 35.
    if (eng::Prefs::getInt(key, 0) == 0) eng::Prefs::setInt(key, currentLevelCount);
    // A saved count outside the models' levels (a damaged save) reads as the nearest one.
    currentLevelCount = eng::Prefs::getIntInRange(key, 1, 1, kMaxModelLevel);
  }

  GalarySystem::GalaryManager::onSpecialItemUpdate.subscribe(this, &CharacterController::SetSpecialItem);
}

void CharacterController::InitializeAllBehaviors() {
  for (auto& b : behaviours)
    if (b) b->Init(*this);
}

void CharacterController::start() {
  SetActive(arrow, false);
  SetActive(openWorldEnv, false);
  SetActive(openWorldFadePanel, false);
  SetObjectActive(insectJoystick, false);
  SetObjectActive(openWorldBackButton, false);
  if (eng::Component* c = AsComponent(insectController)) c->setEnabled(false);
  openWorldCheck = false;
  if (eatTotalSquidMans_Text) eatTotalSquidMans_Text->text = std::to_string(currentsquidManseatValue);

  // Read before the behaviours prepare themselves, so it records the scene's own setting and not
  // one made during the run.
  if (m_Rigidbody) runBodyKinematic_ = m_Rigidbody->isKinematic;
  GameDevBehaviour::start();  // OnInit: every behaviour prepares itself, control off
  // Has to follow the preparation above. It selects the main movement but leaves it off, so the
  // character stands still until GameStart() hands over control.
  RunBehaviour(0);
  currentLevel = currentLevelCount;
  UpgardeLevelOfCharacter(currentLevelCount);
  SetUpFreePlay();
}

// The event is shared by the whole class, so this drops every listener, not just those that belong
// to this character.
void CharacterController::onDestroy() { onFight.clear(); }

// --- behaviours ------------------------------------------------------------------------------

CharacterBehaviour* CharacterController::behaviourAt(int index) const {
  // The sign is tested before the cast to size_t, which would turn a negative index into a huge
  // one.
  if (index < 0 || index >= static_cast<int>(behaviours.size())) return nullptr;
  return behaviours[static_cast<size_t>(index)].get();
}

// Selects the behaviour that GameStart() and GameStop() will switch from now on. Only the range is
// checked: an empty slot can be selected, and the switching then has no effect. An index out of
// range leaves the previous selection and its control untouched.
void CharacterController::RunBehaviour(int behaviorIndex) {
  if (behaviorIndex < 0 || behaviorIndex >= static_cast<int>(behaviours.size())) {
    eng::Debug::logError("CharacterController: no behaviour at index " + std::to_string(behaviorIndex) +
                         "; the behaviours array holds " + std::to_string(behaviours.size()));
    return;
  }
  if (auto* b = behaviourAt(currentBehaviour)) b->CanControl(false);
  currentBehaviour = behaviorIndex;
  // The new behaviour starts with control off, even if it was running additively before;
  // GameStart() turns it on.
  if (auto* b = behaviourAt(currentBehaviour)) b->CanControl(false);
}

// Leaves currentBehaviour alone, so the added behaviour runs beside the selected one. GameStop()
// switches off only the selected one; ending an added one takes StopAllBehaviours() or a
// RunBehaviour() call on its index.
void CharacterController::RunAdditiveBehaviour(int behaviorIndex) {
  if (auto* b = behaviourAt(behaviorIndex)) b->CanControl(true);
}

// Control goes off everywhere but currentBehaviour is kept, so a later GameStart() brings back the
// selected behaviour alone.
void CharacterController::StopAllBehaviours() {
  for (auto& b : behaviours)
    if (b) b->CanControl(false);
}

// --- game-state reactions --------------------------------------------------------------------

void CharacterController::GameStart() {
  // Runs at the first start and again whenever gameplay resumes, so each step here must also suit
  // a run already under way.
  if (auto* b = behaviourAt(currentBehaviour)) b->CanControl(true);
  if (eng::PathMover* mover = splineMove.get()) {
    // The speed is read again each time because GamepauseOnTutorial() sets it to 0. With no saved
    // speed for the scene it is 0 as well.
    mover->changeSpeed(eng::Prefs::getFloat(game::PrefKeys::Speed(game::PlayerPrefManager::GetSceneName()), 0.0f));
    // A run held by a prompt or a stop goes on from where it was; only a fresh run starts
    // (a finished one is not run again from the path's start).
    if (mover->isPaused())
      mover->resume();
    else if (!mover->isMoving() && !mover->reachedEnd())
      mover->startMove();
  }
  if (currentInsectAnimator) currentInsectAnimator->setTrigger("Walk");
  inGamePlay = true;
}

void CharacterController::GameStop() {
  SetActive(canvasPlayer, false);
  if (auto* b = behaviourAt(currentBehaviour)) b->CanControl(false);
  // Pausing keeps the place on the path, which lets GameStart() take its resume branch instead of
  // starting over.
  if (splineMove) splineMove->pause();
}

// With canStop true the canvas is hidden, control is off and the run is held. With false the
// canvas and control come back, but the mover stays paused at speed 0 until GameStart() restores
// both.
void CharacterController::GamepauseOnTutorial(bool canStop) {
  SetActive(canvasPlayer, !canStop);
  if (auto* b = behaviourAt(currentBehaviour)) b->CanControl(!canStop);
  if (canStop && splineMove) {
    splineMove->changeSpeed(0);
    // Held, not reset: the closing prompt's Gameplay continues the run from here.
    splineMove->pause();
  }
}

}  // namespace VANTORIX::CharacterController3
