// The evolution level moves in quarter steps: every bar change tweens the fill for 0.1 s and
// then checks it once (full: level up, empty: level down, empty at level 1: death). The model
// shown is the `insects` entry whose level equals the requested one.
#include "game/character/character_controller.h"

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

namespace {

using game::GameController;
using game::GameState;
using SoundManager = GameAssets::GameSet::GameDevUtils::Managers::SoundManager;

constexpr double kBarTweenSeconds = 0.1;
constexpr float kLevelDownFill = 0.99f;  // the next +0.25 brings the level straight back
constexpr double kReviveCountdownSeconds = 2;
constexpr double kPhysicsBackSeconds = 0.2;
constexpr float kReviveX = -0.6f;
constexpr float kReviveAdvance = 5;

void SetActive(const eng::Ref<eng::GameObject>& go, bool on) {
  if (go) go->setActive(on);
}
template <class C>
void SetObjectActive(const eng::Ref<C>& c, bool on) {
  if (c) c->gameObject().setActive(on);
}
void Play(const eng::Ref<eng::ParticleEffect>& p) {
  if (p) p->play();
}
// A component handle whose class is only declared here, as a component (null when empty).
template <class C>
eng::Component* AsComponent(const eng::Ref<C>& r) {
  return dynamic_cast<eng::Component*>(eng::Ref<eng::Object>::fromId(r.id()).get());
}
std::string TwoDigits(int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d", n);
  return buf;
}

}  // namespace

// --- IDamageable / IEffectContainer ----------------------------------------------------------

void CharacterController::Damage(float damageAmount, eng::Vec3 hitPoint) {
  healthSystem.TakeDamage(damageAmount, hitPoint);
}

void CharacterController::DestroyObject() { healthSystem.Death(); }

bool CharacterController::AddEffect(const std::string& effectId,
                                    std::shared_ptr<VANTORIX::InteractSyetem::IEffect> effect) {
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
    currentLevelCount = testLevelCount;
  } else {
    const std::string key = game::PrefKeys::LevelOfChara(game::PlayerPrefManager::GetSceneName());
    if (eng::Prefs::getInt(key, 0) == 0) eng::Prefs::setInt(key, currentLevelCount);
    currentLevelCount = eng::Prefs::getInt(key, 0);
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

  GameDevBehaviour::start();  // OnInit: every behaviour prepares itself, control off
  RunBehaviour(0);
  currentLevel = currentLevelCount;
  UpgardeLevelOfCharacter(currentLevelCount);
}

void CharacterController::onDestroy() { onFight.clear(); }

// --- behaviours ------------------------------------------------------------------------------

CharacterBehaviour* CharacterController::behaviourAt(int index) const {
  if (index < 0 || index >= static_cast<int>(behaviours.size())) return nullptr;
  return behaviours[static_cast<size_t>(index)].get();
}

void CharacterController::RunBehaviour(int behaviorIndex) {
  if (behaviorIndex < 0 || behaviorIndex >= static_cast<int>(behaviours.size())) {
    eng::Debug::logError("CharacterController: no behaviour at index " + std::to_string(behaviorIndex) +
                         "; the behaviours array holds " + std::to_string(behaviours.size()));
    return;
  }
  if (auto* b = behaviourAt(currentBehaviour)) b->CanControl(false);
  currentBehaviour = behaviorIndex;
  if (auto* b = behaviourAt(currentBehaviour)) b->CanControl(false);
}

void CharacterController::RunAdditiveBehaviour(int behaviorIndex) {
  if (auto* b = behaviourAt(behaviorIndex)) b->CanControl(true);
}

void CharacterController::StopAllBehaviours() {
  for (auto& b : behaviours)
    if (b) b->CanControl(false);
}

// --- game-state reactions --------------------------------------------------------------------

void CharacterController::GameStart() {
  if (auto* b = behaviourAt(currentBehaviour)) b->CanControl(true);
  if (eng::PathMover* mover = splineMove.get()) {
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
  if (splineMove) splineMove->pause();
}

void CharacterController::GamepauseOnTutorial(bool canStop) {
  SetActive(canvasPlayer, !canStop);
  if (auto* b = behaviourAt(currentBehaviour)) b->CanControl(!canStop);
  if (canStop && splineMove) {
    splineMove->changeSpeed(0);
    // Held, not reset: the closing prompt's Gameplay continues the run from here.
    splineMove->pause();
  }
}

// --- model per level -------------------------------------------------------------------------

void CharacterController::UpgardeLevelOfCharacter(int levelType) {
  currentLevel = levelType;
  ChangeCharacter(levelType);
  if (upGradeText) upGradeText->text = TwoDigits(currentLevelCount);
  SetSpecialItem(GalarySystem::GalaryManager::SpecialItemId());
}

void CharacterController::ChangeCharacter(int levelType) {
  if (levelType > kMaxModelLevel) return;
  onCharacterUpdate.invoke(levelType);
  for (auto& entry : insects) {
    if (entry.level != levelType) {
      SetActive(entry.insect, false);
      continue;
    }
    SetActive(entry.insect, true);
    currentInsect = entry.insect;
    currentInsectAnimator = entry.animator;
    if (inGamePlay && entry.animator) entry.animator->setTrigger("Walk");
    if (eng::Transform* first = transform().getChild(0)) eng::tween::restartById(first->gameObject(), "Rotate");
    if (canvasPlayer) {
      eng::Transform& c = canvasPlayer->transform();
      eng::Vec3 p = c.localPosition();
      p.y = entry.canvusOffset;
      c.setLocalPosition(p);
    }
  }
}

void CharacterController::SetSpecialItem(int32_t itemId) {
  if (!currentInsect) return;
  if (auto* item = currentInsect->getComponentInChildren<game::SpecialItem>(true)) item->SetItemOnCHaracter(itemId);
}

void CharacterController::TestCharacter() {
  ++currentLevelCount;
  eng::Prefs::setInt(game::PrefKeys::LevelOfChara(game::PlayerPrefManager::GetSceneName()), currentLevelCount);
  ChangeCharacter(currentLevelCount);
}

// --- progression bar -------------------------------------------------------------------------

void CharacterController::CurrentPorgression(int /*levelType*/, float value) { UpdateBar(value); }

void CharacterController::UpdateBar(float value) {
  eng::Image* bar = uIManager ? uIManager->progressionBar.get() : nullptr;
  if (bar != nullptr) {
    const float end = eng::mathf::clamp01(bar->fillAmount() + value);
    // The bare id keeps the callback inside std::function's inline buffer (a Ref's copy is not
    // trivial, so capturing one allocates on every bite).
    eng::tween::fillAmount(*bar, end, kBarTweenSeconds).onComplete([self = eng::Object::id()] {
      if (auto* c = eng::Ref<CharacterController>::fromId(self).get()) c->OnCompleteCheckProgression();
    });
  }
  if (barSprite) eng::tween::restartById(barSprite->gameObject(), "Rotate");
}

void CharacterController::OnCompleteCheckProgression() {
  eng::Image* bar = uIManager ? uIManager->progressionBar.get() : nullptr;
  if (bar == nullptr) return;
  const float f = bar->fillAmount();
  if (f >= 1) {
    ++currentLevelCount;
    currentLevel = currentLevelCount;
    UpgardeLevelOfCharacter(currentLevelCount);
    bar->setFillAmount(0);
  } else if (f > 0) {
    return;
  } else if (currentLevelCount >= 2) {
    --currentLevelCount;
    currentLevel = currentLevelCount;
    UpgardeLevelOfCharacter(currentLevelCount);
    bar->setFillAmount(kLevelDownFill);
  } else if (currentLevelCount == 1) {
    DeathSequence();
  } else if (currentLevelCount == 0) {
    BeatenInOpenWorld();
  }
}

void CharacterController::DeathSequence() {
  currentLevelCount = 0;
  GameController::changeGameState.invoke(GameState::Fail);
  if (virtualCamera) virtualCamera->setEnabled(false);
  if (!currentInsect) return;
  eng::Transform& model = currentInsect->transform();
  eng::Ref<CharacterController> self(this);
  eng::Ref<eng::GameObject> insectRef = currentInsect;
  // Shake, turn away, shrink, then vanish in the death particles.
  eng::tween::shakeRotation(model, 0.15, {300, 300, 300}, 10, 90, true)
      .setEase(eng::Ease::Linear)
      .onComplete([self, insectRef] {
        if (!insectRef) return;
        eng::tween::rotate(insectRef->transform(), {0, 180, 0}, 0.3).onComplete([self, insectRef] {
          if (!insectRef) return;
          eng::tween::scale(insectRef->transform(), 0.0f, 0.35).onComplete([self, insectRef] {
            if (!insectRef) return;
            eng::tween::localRotate(insectRef->transform(), {0, 0, 0}, 0.001);
            if (self) {
              Play(self->deathParticle);
              Play(self->hitOnHigerlevelParticle);
            }
            insectRef->setActive(false);
          });
        });
      });
}

void CharacterController::BeatenInOpenWorld() {
  if (!checkOpenWorldCompleteState || !openWorldCheck) return;
  SetObjectActive(insectJoystick, false);
  if (eng::Component* c = AsComponent(insectController)) c->setEnabled(false);
  GameController::changeGameState.invoke(GameState::CompleteOpenWorld);
  if (virtualCamera) virtualCamera->setEnabled(false);
  if (auto* s = SoundManager::Get()) s->PlayOneShot(s->bombHitClip, 1);
  if (currentInsect) eng::tween::localRotate(currentInsect->transform(), {0, 0, 0}, 0.001);
  Play(deathParticle);
  Play(hitOnHigerlevelParticle);
  SetActive(currentInsect, false);
  checkOpenWorldCompleteState = false;
  openWorldCheck = false;
}

// --- larva ring ------------------------------------------------------------------------------

void CharacterController::GenrateLarwa(int amount, eng::Ref<eng::Transform> larwaTarget) {
  totalLarwa = amount;
  CreateEnemiesAroundPoint(amount, transform().position(), kLarwaRadius, larwaTarget);
}

void CharacterController::CreateEnemiesAroundPoint(int num, eng::Vec3 point, float radius,
                                                   eng::Ref<eng::Transform> larwaTarget) {
  if (eng::Transform* first = transform().getChild(0)) {
    eng::tween::rotate(*first, {0, -23, 0}, 1);
    eng::tween::scale(*first, eng::Vec3{0.5f, 0.5f, 0.5f}, 0.5).setRelative();
  }
  startCoroutine(Delay(num, point, radius, larwaTarget));
}

eng::Routine CharacterController::Delay(int num, eng::Vec3 point, float radius,
                                        eng::Ref<eng::Transform> larwaTarget) {
  for (int i = 0; i < num; ++i) {
    co_await eng::WaitForSeconds{0.05};
    if (!larwaPrefeb) {
      eng::Debug::logError("CharacterController: larwaPrefeb is not assigned; no larva can be spawned");
      co_return;
    }
    eng::GameObject* larva =
        eng::GameObject::instantiate(*larwaPrefeb, transform().position(), eng::Quat::identity());
    eng::Transform& t = larva->transform();
    t.lookAt(point);
    t.setLocalScale(eng::Vec3::zero());
    const float a = 2 * eng::kPi * static_cast<float>(i) / static_cast<float>(num);
    t.setPosition(point + eng::Vec3{std::cos(a), 0, std::sin(a)} * radius);
    eng::Ref<eng::GameObject> larvaRef(larva);
    eng::tween::scale(t, 1.0f, 0.3).setEase(eng::Ease::OutBounce).onComplete([larvaRef, larwaTarget] {
      eng::GameObject* g = larvaRef.get();
      if (g == nullptr) return;
      auto* body = g->getComponent<eng::Rigidbody>();
      if (body == nullptr) body = g->addComponent<eng::Rigidbody>();
      body->freezeRotation = true;
      if (auto* lawra = g->getComponent<VANTORIX::InteractSyetem::Lawra>()) {
        lawra->canMove = true;
        lawra->target = larwaTarget;
      }
    });
  }
  if (num > 0) MergeSystem::FunctionTimer::Create([] { onFight.invoke(true); }, 0.5f);
}

// --- revive ----------------------------------------------------------------------------------

void CharacterController::Revive() { startCoroutine(DelayInRevive()); }

eng::Routine CharacterController::DelayInRevive() {
  if (auto* ads = game::MediationManager::Instance()) {
    ads->Showreardedad([self = eng::Ref<CharacterController>(this)] {
      if (self) self->ReviveCharacter();
    });
  }
  co_await eng::WaitForSeconds{0.5};
}

void CharacterController::ReviveCharacter() {
  GameController::changeGameState.invoke(GameState::Revive);
  if (virtualCamera) virtualCamera->setEnabled(true);
  // An insect that died at level 1 comes back at level 1, not at the count 0 of its death,
  // so it can eat and be hurt again.
  if (currentLevelCount < 1) {
    currentLevelCount = 1;
    currentLevel = 1;
  }

  eng::Vec3 p = transform().localPosition();
  transform().setLocalPosition({kReviveX, p.y, p.z + kReviveAdvance});

  eng::tween::scale(transform(), 1.0f, 0.01);
  if (currentInsect) {
    currentInsect->setActive(true);
    // Grows back from nothing to full size.
    eng::Transform& model = currentInsect->transform();
    model.setLocalScale(eng::Vec3::zero());
    eng::tween::scale(model, eng::Vec3::one(), 1).setRelative().setEase(eng::Ease::OutBounce);
  }

  if (reviveFiller) {
    if (eng::Transform* panel = reviveFiller->transform().parent()) panel->gameObject().setActive(true);
  }
  MergeSystem::FunctionTimer::Create(
      [self = eng::Ref<CharacterController>(this)] {
        if (self) self->AfterReviveCountdown();
      },
      reviveFiller, static_cast<float>(kReviveCountdownSeconds), {}, true, false);
}

void CharacterController::AfterReviveCountdown() {
  if (splineMove) splineMove->resume();
  if (auto* b = behaviourAt(0)) b->CanControl(true);
  if (currentInsectAnimator) currentInsectAnimator->setTrigger("Walk");
  if (reviveFiller) {
    if (eng::Transform* panel = reviveFiller->transform().parent()) panel->gameObject().setActive(false);
  }
  MergeSystem::FunctionTimer::Create(
      [self = eng::Ref<CharacterController>(this)] {
        if (!self) return;
        if (eng::Collider* c = self->Collider()) c->setEnabled(true);
        if (self->m_Rigidbody) self->m_Rigidbody->isKinematic = false;
      },
      static_cast<float>(kPhysicsBackSeconds));
}

}  // namespace VANTORIX::CharacterController3
